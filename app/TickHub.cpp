/*
 * Drives all clients from one single-shot timer, which is armed again after each change for the
 * earliest deadline that matters: the leader's, or that of a client with its own aim. When it
 * fires, the due clients are collected, the timer is armed for the next round, and only then do
 * the callbacks run. Clients are known by id, so a callback may add or remove some.
 */
#include "app/TickHub.h"

#include <limits>
#include <vector>

namespace {

// Timers round to the millisecond: a deadline this close counts as reached.
constexpr qint64 kEarlyMs = 1;

} // namespace

TickHub::TickHub(std::function<qint64()> now, QObject* parent) : QObject(parent), m_now(std::move(now))
{
    m_clock.start();
    m_timer.setObjectName(QStringLiteral("timer"));
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TickHub::fired);
}

int TickHub::add(std::function<void()> fire, std::function<bool(int ms)> keepsOwnAim, std::function<bool()> counting)
{
    const int id = m_nextId++;
    Client client;
    client.fire = std::move(fire);
    client.keepsOwnAim = std::move(keepsOwnAim);
    client.counting = std::move(counting);
    m_clients.emplace(id, std::move(client));
    return id;
}

void TickHub::remove(int id)
{
    // If the leader goes, another client may take the lead, and the timer must follow that one's
    // deadline.
    if (m_clients.erase(id))
        schedule();
}

TickHub::Client* TickHub::leader()
{
    // A counting window's seconds are worth aiming at; the clock of an idle one is not.
    Client* first = nullptr;
    // The map runs in id order, so the earliest added client wins a tie. counting() is asked
    // afresh on each call, so the lead can move without any call to the hub.
    for (auto& [id, client] : m_clients) {
        if (!client.enabled)
            continue;
        if (client.counting && client.counting())
            return &client;
        if (!first)
            first = &client;
    }
    return first;
}

bool TickHub::isEnabled(int id) const
{
    const auto it = m_clients.find(id);
    return it != m_clients.end() && it->second.enabled && !m_stopped;
}

void TickHub::setEnabled(int id, bool enabled)
{
    const auto it = m_clients.find(id);
    if (it == m_clients.end())
        return;
    Client& client = it->second;
    // After stop() no client can be enabled again.
    client.enabled = enabled && !m_stopped;
    client.ownAim = false;
    if (client.enabled) {
        // The client is already marked enabled here, so it may itself have just become the leader.
        if (leader() == &client)
            client.deadline = now() + kPeriodMs;
        else if (const Client* first = leader())
            client.deadline = first->deadline; // it rides from now on
    }
    schedule();
}

void TickHub::aim(int id, int ms)
{
    const auto it = m_clients.find(id);
    if (it == m_clients.end() || !it->second.enabled)
        return;
    Client& client = it->second;
    if (leader() == &client) {
        client.deadline = now() + ms;
    } else if (client.keepsOwnAim && client.keepsOwnAim(ms)) {
        client.ownAim = true;
        client.deadline = now() + ms;
    } else {
        // A rider's ordinary aim is dropped; it ticks with the leader.
        return;
    }
    schedule();
}

void TickHub::stop()
{
    m_stopped = true;
    for (auto& [id, client] : m_clients)
        client.enabled = false;
    m_timer.stop();
}

void TickHub::schedule()
{
    if (m_stopped)
        return;
    qint64 next = std::numeric_limits<qint64>::max();
    if (const Client* first = leader())
        next = first->deadline;
    // With now at 4000, a leader due at 5000 and a rider aimed at 4300, the timer is started for
    // 300 ms.
    for (const auto& [id, client] : m_clients)
        if (client.enabled && client.ownAim)
            next = qMin(next, client.deadline);
    if (next == std::numeric_limits<qint64>::max()) {
        m_timer.stop();
        return;
    }
    // A deadline already past gives 0, which fires as soon as the event loop runs.
    m_timer.start(int(qBound<qint64>(0, next - now(), qint64(std::numeric_limits<int>::max()))));
}

void TickHub::fired()
{
    const qint64 now = this->now();
    Client* first = leader();
    const bool leaderDue = first && first->deadline <= now + kEarlyMs;
    // A deadline of 5000 served at 5030 moves to 6000, so small delays don't add up. Served at
    // 6200, 6000 is already past, so the next is 7200 and missed ticks are not made up in a burst.
    if (leaderDue) {
        // As a repeating timer does: the next period follows the last one, not this late delivery.
        first->deadline = first->deadline + kPeriodMs > now ? first->deadline + kPeriodMs : now + kPeriodMs;
    }
    std::vector<int> due;
    for (auto& [id, client] : m_clients) {
        if (!client.enabled)
            continue;
        if (client.ownAim) {
            // An own aim serves for one tick; afterwards the rider follows the leader again.
            if (client.deadline <= now + kEarlyMs) {
                client.ownAim = false;
                due.push_back(id);
            }
        } else if (leaderDue) {
            // The copy gives a rider a current deadline should it take the lead before the next
            // tick.
            if (&client != first)
                client.deadline = first->deadline;
            due.push_back(id);
        }
    }
    // The timer is single-shot, so it is armed before the callbacks: one that runs an event loop
    // of its own would otherwise halt every client's tick.
    schedule();
    // A client's tick may close a window and so remove clients: each is looked up again.
    for (int id : due) {
        const auto it = m_clients.find(id);
        if (it != m_clients.end() && it->second.enabled && it->second.fire)
            it->second.fire();
    }
}
