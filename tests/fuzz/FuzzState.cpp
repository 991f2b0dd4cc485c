// libFuzzer target for the state file's reader: whatever a state file holds, reading it must neither crash nor
// half-accept it; what it accepts is written and read back as the same timers, and what it refuses gets a
// one-line reason.
#include "state/StateFile.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const state::ReadState read = state::parseState(bytes);
    if (read.status != state::ReadState::Status::Read) {
        if (read.problem.isEmpty() || read.problem.contains(QLatin1Char('\n')) || !read.timers.isEmpty())
            std::abort();
        return 0;
    }
    const state::ReadState again = state::parseState(state::formatState(read.timers));
    if (again.status != state::ReadState::Status::Read || again.timers != read.timers)
        std::abort();
    return 0;
}
