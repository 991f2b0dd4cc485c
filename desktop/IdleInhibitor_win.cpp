#include "desktop/IdleInhibitor.h"

#include "desktop/ExecutionState_win.h"

namespace idle_win {
SetExecutionStateCall setThreadExecutionState = &::SetThreadExecutionState;
} // namespace idle_win

TIdleInhibitor::TIdleInhibitor(QObject* parent) : QObject(parent) {}

TIdleInhibitor::~TIdleInhibitor()
{
    setHeld(false);
}

void TIdleInhibitor::setHeld(bool on)
{
    if (on == m_wanted)
        return;
    m_wanted = on;
    // The state belongs to the calling thread and lasts (ES_CONTINUOUS) until it is set again: every
    // call comes from the GUI thread. The display may still sleep; the machine may not.
    idle_win::setThreadExecutionState(on ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED : ES_CONTINUOUS);
}
