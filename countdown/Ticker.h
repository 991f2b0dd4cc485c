#pragma once

#include "countdown/Clock.h"

#include <functional>
#include <map>
#include <memory>

// The one tick of the program: a single wake-up drives every countdown, so that twenty timers wake
// the machine no more often than one.
//
// One client leads: the first whose countdown counts, else the first that ticks. Its requests aim the
// tick, as a timer of its own would, and every other client rides along on the leader's tick. A
// rider's own aim is kept only when it is its countdown's due moment (keepsOwnAim says so): that one
// fires on time; the rider's other seconds turn at the leader's tick. GUI thread only.
class Ticker
{
public:
    static constexpr int kPeriodMs = 1000;

    explicit Ticker(const Clock& clock);
    ~Ticker();
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;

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
    // Runs before the clients due at a tick fire and after the last of them, so that what they change
    // on the screen can be gathered in between and shown together.
    void setAroundTicks(std::function<void()> before, std::function<void()> after);
    // When the wake-up fires next, in milliseconds from now; -1 when none is due.
    int nextInMs() const;

private:
    struct Client
    {
        std::function<void()> fire;
        std::function<bool(int)> keepsOwnAim;
        std::function<bool()> counting;
        bool enabled = false;
        bool ownAim = false; // a rider whose due moment comes before the leader's next tick
        qint64 deadline = 0; // on the steady clock
    };
    Client* leader();
    void schedule();
    void fired();

    const Clock& m_clock;
    std::unique_ptr<ClockTimer> m_timer;
    qint64 m_next = -1;              // the moment the wake-up is set for; -1: none
    std::map<int, Client> m_clients; // in the order they were added
    std::function<void()> m_beforeTick;
    std::function<void()> m_afterTick;
    int m_nextId = 1;
    bool m_stopped = false;
};
