// libFuzzer target for the settings reader and the task parser: whatever a settings file holds, reading
// it, writing back to it and parsing its tasks must neither crash nor change what it does not touch.
// The alarm's fields of a task and the alarm's defaults come back in their ranges, and as written.
#include "common/QuickTask.h"
#include "settings/IniFile.h"
#include "settings/SettingsFile.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    IniFile ini;
    ini.parse(bytes);
    ini.readString(QStringLiteral("Sound"), QStringLiteral("Start"), QString());
    const QStringList values = ini.sectionValues(QStringLiteral("Tasks"));
    TQuickTaskList tasks(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        settings::parseTask(values[i], tasks[i]);
        const TQuickTaskInfo& task = tasks[i];
        const auto within = [](const std::optional<int>& value, int high) {
            return !value || (*value >= 0 && *value <= high);
        };
        if (task.Warn < 0 || task.Warn > AlarmSettings::kMaxMinutes || !within(task.Volume, 100) ||
            !within(task.FadeIn, 60) || !within(task.StopAfter, AlarmSettings::kMaxMinutes))
            std::abort();
        // What the program writes for a task must read back as the same task, field by field; only a
        // line break, which the file cannot carry, comes back as a blank.
        TQuickTaskInfo expected = task;
        for (QString* text : {&expected.Caption, &expected.Sound, &expected.Back, &expected.Command})
            text->replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        TQuickTaskInfo again;
        settings::parseTask(settings::formatTask(tasks[i]), again);
        if (!(again == expected))
            std::abort();
    }
    const AlarmSettings alarm = settings::readAlarmSettings(ini);
    if (alarm.SnoozeMinutes < 1 || alarm.SnoozeMinutes > 60 || alarm.WarnMinutes < 0 ||
        alarm.WarnMinutes > AlarmSettings::kMaxMinutes || alarm.Volume < 0 || alarm.Volume > 100 || alarm.FadeIn < 0 ||
        alarm.FadeIn > 60 || alarm.StopAfter < 0 || alarm.StopAfter > AlarmSettings::kMaxMinutes)
        std::abort();
    // Untouched, the file is given back byte for byte.
    if (ini.toBytes() != bytes && !bytes.contains('\r'))
        std::abort();
    // What it read, written back, reads the same.
    {
        IniFile copy;
        copy.parse(bytes);
        settings::writeAlarmSettings(copy, alarm);
        IniFile again;
        again.parse(copy.toBytes());
        if (!(settings::readAlarmSettings(again) == alarm))
            std::abort();
    }
    ini.writeString(QStringLiteral("Sound"), QStringLiteral("PlayBG"), QStringLiteral("-1"));
    ini.eraseSection(QStringLiteral("Tasks"));
    ini.writeString(QStringLiteral("Tasks"), QStringLiteral("Task_0"), values.value(0));
    IniFile reread;
    reread.parse(ini.toBytes());
    if (reread.readString(QStringLiteral("Sound"), QStringLiteral("PlayBG"), QString()) != QStringLiteral("-1"))
        std::abort();
    return 0;
}
