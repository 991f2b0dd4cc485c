// libFuzzer target for the state file's reader: whatever a state file holds, reading it must neither crash nor
// half-accept it; what it accepts is written and read back as the same countdowns, and what it refuses
// gets a one-line reason.
#include "settings/StateFile.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString problem;
    const auto records = settings::parseState(bytes, &problem);
    if (!records) {
        if (problem.isEmpty() || problem.contains(QLatin1Char('\n')))
            std::abort();
        return 0;
    }
    const auto again = settings::parseState(settings::formatState(*records));
    if (!again || *again != *records)
        std::abort();
    return 0;
}
