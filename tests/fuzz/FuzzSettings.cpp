// libFuzzer target for the settings reader and the task parser: whatever a settings file holds, reading
// it, writing back to it and parsing its tasks must neither crash nor change what it does not touch.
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
        // What the program writes for a task must read back as the same task, field by field; only a
        // line break, which the file cannot carry, comes back as a blank.
        TQuickTaskInfo expected = tasks[i];
        for (QString* text : {&expected.Caption, &expected.Sound, &expected.Back})
            text->replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        TQuickTaskInfo again;
        settings::parseTask(settings::formatTask(tasks[i]), again);
        if (!(again == expected))
            std::abort();
    }
    // Untouched, the file is given back byte for byte.
    if (ini.toBytes() != bytes && !bytes.contains('\r'))
        std::abort();
    ini.writeString(QStringLiteral("Sound"), QStringLiteral("PlayBG"), QStringLiteral("-1"));
    ini.eraseSection(QStringLiteral("Tasks"));
    ini.writeString(QStringLiteral("Tasks"), QStringLiteral("Task_0"), values.value(0));
    IniFile reread;
    reread.parse(ini.toBytes());
    if (reread.readString(QStringLiteral("Sound"), QStringLiteral("PlayBG"), QString()) != QStringLiteral("-1"))
        std::abort();
    return 0;
}
