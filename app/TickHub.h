#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <map>

// The one tick of the program: a single timer drives every window, so that twenty windows wake the
// machine no more often than one.
//
// One window leads: the first whose countdown counts, else the first that ticks. Its requests aim the
// tick, as a timer of its own would, and every other window rides along on the leader's tick. A
// rider's own aim is kept only when it is its countdown's due moment (keepsOwnAim says so): that one
// fires on time; the rider's other seconds turn at the leader's tick.
class TickHub : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPeriodMs = 1000;

    // now: milliseconds on a steady clock; the machine's unless a test gives its own.
    explicit TickHub(std::function<qint64()> now = {}, QObject* parent = nullptr);

    // A client; fire runs at each of its ticks. keepsOwnAim(ms) tells whether an aim ms from now is
    // one that must not wait for the leader; counting whether its countdown counts.
    int add(std::function<void()> fire, std::function<bool(int ms)> keepsOwnAim, std::function<bool()> counting = {});
    void remove(int id);
    bool isEnabled(int id) const;
    // Enabled, the client's next tick is a whole period away (the leader's; a rider's comes with the
    // leader's next).
    void setEnabled(int id, bool enabled);
    // The client's next tick comes ms from now (see the class comment for riders).
    void aim(int id, int ms);
    // Nothing ticks any more: the program ends.
    void stop();
    // The timer behind the tick, for tests.
    QTimer& timer() { return m_timer; }
    // The timer has fired; public so that a test can fire it at a moment of its clock.
    void fired();

private:
    struct Client
    {
        std::function<void()> fire;
        std::function<bool(int)> keepsOwnAim;
        std::function<bool()> counting;
        bool enabled = false;
        bool ownAim = false; // a rider whose due moment comes before the leader's next tick
        qint64 deadline = 0; // on m_clock
    };
    Client* leader();
    void schedule();
    qint64 now() const { return m_now ? m_now() : m_clock.elapsed(); }

    QTimer m_timer;
    QElapsedTimer m_clock;
    std::function<qint64()> m_now;
    std::map<int, Client> m_clients; // in the order the windows were made
    int m_nextId = 1;
    bool m_stopped = false;
};
