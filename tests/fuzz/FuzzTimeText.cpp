// libFuzzer target for typed times: whatever a person types, reading it must neither crash nor
// hang, and what it gives must be a countdown the program can start, with a title taken from the text.
#include "common/TimeText.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(const TimeTextReader& reader, const QString& text, TimeReading reading)
{
    static const QDateTime now(QDate(2026, 3, 10), QTime(14, 0), Qt::UTC);
    Problem problem;
    const std::optional<TypedTime> typed = reader.read(text, now, reading, &problem);
    if (!typed) {
        if (problem.isEmpty())
            std::abort();
        return;
    }
    if (!problem.isEmpty() || typed->seconds < 1 || typed->seconds > 99 * 3600 + 59 * 60 + 59)
        std::abort();
    const bool timeOfDay = typed->kind == TypedTime::Kind::TimeOfDay;
    if (timeOfDay != typed->time.isValid() || (typed->tomorrow && !timeOfDay) ||
        (reading == TimeReading::TimeOfDay && !timeOfDay))
        std::abort();
    // The title is the text's own, as typed: nothing is made up.
    if (!text.contains(typed->title) || typed->title != typed->title.trimmed())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // The dot and the comma as decimal separators; German words beside the English ones.
    static const TimeTextReader english(QLocale(QStringLiteral("en_US")), TimeWords::english());
    static const TimeTextReader german = [] {
        TimeWords words = TimeWords::english();
        words.minutes << QStringLiteral("Min") << QStringLiteral("Minuten");
        words.at << QStringLiteral("um");
        words.tomorrow << QStringLiteral("morgen");
        words.at << QStringLiteral("a las");
        return TimeTextReader(QLocale(QStringLiteral("de_DE")), words);
    }();
    for (const TimeTextReader* reader : {&english, &german})
        for (TimeReading reading : {TimeReading::Any, TimeReading::TimeOfDay})
            check(*reader, text, reading);
    return 0;
}
