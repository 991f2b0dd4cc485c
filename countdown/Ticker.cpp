/*
 * Drives the ticks of several clients from one timer. One enabled client leads and its deadline
 * sets the beat; the others ride on it and fire in the same pass, unless one holds a deadline of
 * its own for a single tick. Changes to clients end in schedule(), which starts the timer for the
 * nearest deadline, and fired() moves the deadlines on and schedules again before it runs a
 * callback.
 */
#include "countdown/Ticker.h"

#include <QScopeGuard>

#include <limits>
#include <vector>

namespace {

// Timers round to the millisecond: a deadline this close counts as reached.
constexpr qint64 kEarlyMs = 1;

} // namespace

Ticker::Ticker(const Clock& clock) : m_clock(clock), m_timer(clock.makeTimer([this] { fired(); })) {}

Ticker::~Ticker() = default;

int Ticker::add(std::function<void()> fire, std::function<bool(int ms)> keepsOwnAim, std::function<bool()> counting)
{
    const int id = m_nextId++;
    Client client;
    client.fire = std::move(fire);
    client.keepsOwnAim = std::move(keepsOwnAim);
    client.counting = std::move(counting);
    m_clients.emplace(id, std::move(client));
    return id;
}

void Ticker::remove(int id)
{
    if (m_clients.erase(id))
        schedule();
}

// The first enabled client that counts, else the first enabled one, else null. counting() is asked
// afresh each time, so the lead can pass to another client between two calls.
Ticker::Client* Ticker::leader()
{
    // A counting window's seconds are worth aiming at; the clock of an idle one is not.
    Client* first = nullptr;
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

bool Ticker::isEnabled(int id) const
{
    const auto it = m_clients.find(id);
    return it != m_clients.end() && it->second.enabled && !m_stopped;
}

void Ticker::setEnabled(int id, bool enabled)
{
    const auto it = m_clients.find(id);
    if (it == m_clients.end())
        return;
    Client& client = it->second;
    // After stop() this stays false, whatever the caller asks.
    client.enabled = enabled && !m_stopped;
    client.ownAim = false;
    if (client.enabled) {
        if (leader() == &client)
            client.deadline = m_clock.steadyMs() + kPeriodMs;
        else if (const Client* first = leader())
            client.deadline = first->deadline; // it rides from now on
    }
    schedule();
}

// The leader's aim moves the shared beat. A rider's is taken only if its keepsOwnAim agrees to ms;
// otherwise the call changes nothing and the rider stays on the beat.
void Ticker::aim(int id, int ms)
{
    const auto it = m_clients.find(id);
    if (it == m_clients.end() || !it->second.enabled)
        return;
    Client& client = it->second;
    if (leader() == &client) {
        client.deadline = m_clock.steadyMs() + ms;
    } else if (client.keepsOwnAim && client.keepsOwnAim(ms)) {
        client.ownAim = true;
        client.deadline = m_clock.steadyMs() + ms;
    } else {
        return;
    }
    schedule();
}

void Ticker::stop()
{
    m_stopped = true;
    for (auto& [id, client] : m_clients)
        client.enabled = false;
    m_timer->stop();
    m_next = -1;
}

int Ticker::nextInMs() const
{
    return m_next < 0 ? -1 : int(qMax<qint64>(0, m_next - m_clock.steadyMs()));
}

void Ticker::schedule()
{
    if (m_stopped)
        return;
    qint64 next = std::numeric_limits<qint64>::max();
    if (const Client* first = leader())
        next = first->deadline;
    for (const auto& [id, client] : m_clients)
        if (client.enabled && client.ownAim)
            next = qMin(next, client.deadline);
    if (next == std::numeric_limits<qint64>::max()) {
        m_timer->stop();
        m_next = -1;
        return;
    }
    m_next = next;
    // A deadline already past gives a delay of 0, so the tick comes as soon as it can.
    m_timer->start(int(qBound<qint64>(0, next - m_clock.steadyMs(), qint64(std::numeric_limits<int>::max()))));
}

void Ticker::fired()
{
    m_next = -1;
    const qint64 now = m_clock.steadyMs();
    Client* first = leader();
    const bool leaderDue = first && first->deadline <= now + kEarlyMs;
    // Due at 5000 and delivered at 5040, the next deadline is 5000 + kPeriodMs; when a whole
    // period or more was missed, it counts from now, so missed ticks are not made up.
    if (leaderDue) {
        // As a repeating timer does: the next period follows the last one, not this late delivery.
        first->deadline = first->deadline + kPeriodMs > now ? first->deadline + kPeriodMs : now + kPeriodMs;
    }
    std::vector<int> due;
    for (auto& [id, client] : m_clients) {
        if (!client.enabled)
            continue;
        if (client.ownAim) {
            if (client.deadline <= now + kEarlyMs) {
                // An own aim serves one tick; after it the client rides on the leader again.
                client.ownAim = false;
                due.push_back(id);
            }
        } else if (leaderDue) {
            // Riders carry the leader's deadline, so that one that takes over the lead goes on
            // from it.
            if (&client != first)
                client.deadline = first->deadline;
            due.push_back(id);
        }
    }
    // Comes before the early return, so that a wake-up with nothing due still sets the next one.
    schedule();
    if (due.empty())
        return;
    if (m_beforeTick)
        m_beforeTick();
    const auto after = qScopeGuard([this] {
        if (m_afterTick)
            m_afterTick();
    });
    // A client's tick may close a window and so remove clients: each is looked up again.
    for (int id : due) {
        const auto it = m_clients.find(id);
        // A client that an earlier callback disabled, or stop() did, no longer fires in this pass.
        if (it != m_clients.end() && it->second.enabled && it->second.fire)
            it->second.fire();
    }
}

void Ticker::setAroundTicks(std::function<void()> before, std::function<void()> after)
{
    m_beforeTick = std::move(before);
    m_afterTick = std::move(after);
}
