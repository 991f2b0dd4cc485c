/*
 * Writes the line in the local 8-bit encoding and flushes it at once.
 */
#include "control/Instance.h"

namespace control {

void printLine(FILE* stream, const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stream);
    std::fflush(stream);
}

} // namespace control
