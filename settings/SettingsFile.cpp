/*
 * Turns settings into the text of an INI file and back. Reading takes strings from an IniFile and
 * passes them through tolerant parsers, so a malformed number or flag yields a default, a partial
 * value or the old value instead of an error. Writing starts from the file's present content,
 * replaces the known keys and the whole task section, and touches the caller's tasks only after
 * the save has succeeded. Reading and writing look for their file differently: only the choice for
 * a save may probe whether a folder is writable.
 */
#include "settings/SettingsFile.h"

#include "common/AppError.h"
#include "common/Gettext.h"
#include "settings/IniFile.h"
#include "settings/TaskComparer.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryFile>

#include <algorithm>
#include <limits>
#include <optional>

namespace settings {
namespace {

const QString kSound = QStringLiteral("Sound");
const QString kAlarm = QStringLiteral("Alarm");
const QString kTasks = QStringLiteral("Tasks");
// A task's fields: the seven that every version reads, then the alarm's own five.
constexpr int kAllFields = 12;

// Gives "-1" for true, which applyFlag reads back as true because it is a non-zero number.
QString flagText(bool flag)
{
    return flag ? QStringLiteral("-1") : QStringLiteral("0");
}

qint32 clamp32(qint64 value)
{
    // Clamped while still 64 bits wide; narrowing first would wrap a large value into an unrelated
    // one.
    return qint32(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

// A line break cannot stand in the file; the command, the last field, keeps its "|".
QString commandText(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Nor can "|" stand inside any other field: a broken bar stands in for it and a blank for a line
// break, so what is written loads back as the same fields.
QString fieldText(QString text)
{
    return commandText(text.replace(QLatin1Char('|'), QChar(0x00A6)));
}

// A whole number in [low, high]; nothing for a text that is no number.
std::optional<int> numberIn(const QString& text, int low, int high)
{
    bool ok = false;
    // The whole trimmed text must be a number that fits 64 bits, so "70.5", "" and a 30-digit
    // number give nothing, while "250" with the range 0 to 100 gives 100.
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return int(std::clamp<qint64>(value, low, high));
}

QString optionalText(const std::optional<int>& value)
{
    // The empty text for an unset value survives the round trip, because numberIn finds no number
    // in it and returns nothing.
    return value ? QString::number(*value) : QString();
}

// A key that earlier versions did not write, written only once it says more than its default: a user
// who changes none of them keeps the file every version wrote.
void writeNewKey(IniFile& ini, const QString& section, const char* key, const QString& value,
                 const QString& defaultValue)
{
    // A key that the file has already is written even when the value is back at its default.
    // Otherwise a Volume of 80 that the user resets to 100 would stay 80 in the file.
    if (value != defaultValue || ini.hasKey(section, QLatin1String(key)))
        ini.writeString(section, QLatin1String(key), value);
}

bool hasAlarmFields(const TQuickTaskInfo& task)
{
    // For the three optionals the test is whether a value is present, not whether it is non-zero:
    // a task with Volume 0 is silent on purpose and needs the long form. Warn is a plain number
    // whose 0 means none.
    return task.Warn != 0 || task.Volume || task.FadeIn || task.StopAfter || !task.Command.isEmpty();
}

int hexDigitValue(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

} // namespace

bool folderWritable(const QString& folder)
{
    // The name is joined as text, so folder must end with a separator. Opening creates a file with
    // a unique name in place of the X's, and the destructor removes it on return.
    QTemporaryFile probe(folder + QStringLiteral(".write-test-XXXXXX"));
    return probe.open();
}

namespace {

QString besideProgram(const AppPaths& paths)
{
    return paths.AppPath + paths.AppName + QStringLiteral(".ini");
}

QString inUserConfig(const AppPaths& paths)
{
    return userConfigFolder() + paths.AppName + QStringLiteral(".ini");
}

} // namespace

QString settingsFileName(const AppPaths& paths)
{
    const QString beside = besideProgram(paths);
    // The existence test comes first, so the probe file is made only when there is no settings
    // file beside the program.
    if (QFileInfo::exists(beside) || folderWritable(paths.AppPath))
        return beside;
    return inUserConfig(paths);
}

QString settingsFileToRead(const AppPaths& paths)
{
    const QString beside = besideProgram(paths);
    return QFileInfo::exists(beside) ? beside : inUserConfig(paths);
}

// Examples: "90" gives 90, "-0x1F" gives -31, "$10" gives 16, "-12abc" gives 12 and an empty field
// gives 0.
qint32 parseTaskTime(const QString& field)
{
    qsizetype i = 0;
    while (i < field.size() && (field.at(i) == QLatin1Char(' ') || field.at(i) == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < field.size() && (field.at(i) == QLatin1Char('-') || field.at(i) == QLatin1Char('+'))) {
        negative = field.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    const QStringView rest = QStringView(field).mid(i);
    if (rest.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        i += 2;
    } else if (rest.startsWith(QLatin1Char('$')) || rest.startsWith(QLatin1Char('x')) ||
               rest.startsWith(QLatin1Char('X'))) {
        base = 16;
        i += 1;
    }
    const qsizetype firstDigit = i;
    qint64 value = 0;
    for (; i < field.size(); ++i) {
        const int digit = hexDigitValue(field.at(i));
        if (digit < 0 || digit >= base)
            break;
        // The cap of 2^40 keeps the next multiplication by up to 16 far inside 64 bits however
        // long the digit string is. It also lies beyond the 32-bit range, so clamp32 still ends at
        // the limit.
        value = std::min<qint64>(value * base + digit, qint64(1) << 40);
    }
    // The sign counts only when at least one digit was read and nothing follows the digits. A
    // trailing blank is enough to lose it: "-5 " gives 5.
    const bool whole = i == field.size() && i > firstDigit;
    return clamp32(whole && negative ? -value : value);
}

void applyFlag(const QString& text, bool& flag)
{
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        flag = true;
        return;
    }
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        flag = false;
        return;
    }
    bool ok = false;
    // The system's number format is tried before the C one, so a decimal written with the user's
    // own separator is understood as well as one with a point. Text that neither accepts, the
    // empty text included, leaves flag alone.
    double number = QLocale::system().toDouble(text, &ok);
    if (!ok)
        number = QLocale::c().toDouble(text, &ok);
    if (ok)
        flag = number != 0;
}

void parseTask(const QString& value, TQuickTaskInfo& task)
{
    // An empty value leaves the task entirely as it was, the alarm's own fields included; these
    // are reset only for a value that has some text.
    if (value.isEmpty())
        return;
    QStringList fields = value.split(QLatin1Char('|'));
    // A last empty piece counts as absent: "Tea|180|" has two fields, so Sound keeps its former
    // value. A long value with an empty command shrinks from 12 pieces to 11, which still includes
    // StopAfter.
    if (fields.size() > 1 && fields.last().isEmpty())
        fields.removeLast();
    const auto n = fields.size();
    if (n > 0)
        task.Caption = fields[0];
    if (n > 1)
        task.Time = parseTaskTime(fields[1]);
    if (n > 2)
        task.Sound = fields[2];
    if (n > 3)
        applyFlag(fields[3], task.Loop);
    if (n > 4)
        applyFlag(fields[4], task.Popup);
    if (n > 5)
        task.Back = fields[5];
    if (n > 6)
        applyFlag(fields[6], task.PlayBG);

    // The alarm's own fields come as a whole or not at all: their writer leaves them out when they
    // hold the defaults.
    task.Warn = n > 7 ? numberIn(fields[7], 0, AlarmSettings::kMaxMinutes).value_or(0) : 0;
    task.Volume = n > 8 ? numberIn(fields[8], 0, 100) : std::nullopt;
    task.FadeIn = n > 9 ? numberIn(fields[9], 0, 60) : std::nullopt;
    task.StopAfter = n > 10 ? numberIn(fields[10], 0, AlarmSettings::kMaxMinutes) : std::nullopt;
    // The rest of the value, "|" and an empty last piece included.
    task.Command = value.section(QLatin1Char('|'), kAllFields - 1);
}

QString formatTask(const TQuickTaskInfo& task)
{
    // Passing all the texts to one arg() call fills the places in a single pass, so a caption that
    // contains "%2" is kept literally. Chained calls would replace it with the next argument.
    const QString first =
        QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
            .arg(fieldText(task.Caption), QString::number(task.Time), fieldText(task.Sound), flagText(task.Loop),
                 flagText(task.Popup), fieldText(task.Back), flagText(task.PlayBG));
    if (!hasAlarmFields(task))
        return first; // as every version writes it
    // The second pattern is filled before it is joined to first, so a "%1" in the caption is not
    // taken for a place here either.
    return first + QStringLiteral("|%1|%2|%3|%4|%5")
                       .arg(QString::number(task.Warn), optionalText(task.Volume), optionalText(task.FadeIn),
                            optionalText(task.StopAfter), commandText(task.Command));
}

AlarmSettings readAlarmSettings(const IniFile& ini)
{
    // Starts from the defaults, and read overwrites a member only when its key holds a number. A
    // missing key arrives as an empty text, which is no number.
    AlarmSettings alarm;
    const auto read = [&ini](const char* key, int& value, int low, int high) {
        if (const std::optional<int> number =
                numberIn(ini.readString(kAlarm, QLatin1String(key), QString()), low, high))
            value = *number;
    };
    read("Snooze", alarm.SnoozeMinutes, 1, 60);
    read("WarnBefore", alarm.WarnMinutes, 0, AlarmSettings::kMaxMinutes);
    read("Volume", alarm.Volume, 0, 100);
    read("FadeIn", alarm.FadeIn, 0, 60);
    read("StopAfter", alarm.StopAfter, 0, AlarmSettings::kMaxMinutes);
    return alarm;
}

void writeAlarmSettings(IniFile& ini, const AlarmSettings& alarm)
{
    const AlarmSettings initial;
    const auto number = [](int value) { return QString::number(value); };
    writeNewKey(ini, kAlarm, "Snooze", number(alarm.SnoozeMinutes), number(initial.SnoozeMinutes));
    writeNewKey(ini, kAlarm, "WarnBefore", number(alarm.WarnMinutes), number(initial.WarnMinutes));
    writeNewKey(ini, kAlarm, "Volume", number(alarm.Volume), number(initial.Volume));
    writeNewKey(ini, kAlarm, "FadeIn", number(alarm.FadeIn), number(initial.FadeIn));
    writeNewKey(ini, kAlarm, "StopAfter", number(alarm.StopAfter), number(initial.StopAfter));
}

void readSettings(const QString& fileName, const DefaultSoundFiles& defaults, SoundSettings& sounds,
                  TQuickTaskList* tasks, AlarmSettings* alarm)
{
    const IniFile ini(fileName);
    sounds.SoundStart = ini.readString(kSound, QStringLiteral("Start"), defaults.DefaultStartFile);
    sounds.SoundAlarm = ini.readString(kSound, QStringLiteral("Alarm"), defaults.DefaultAlarmFile);
    sounds.SoundBack = ini.readString(kSound, QStringLiteral("Back"), defaults.DefaultBackFile);
    sounds.SoundWarn = ini.readString(kSound, QStringLiteral("Warn"), defaults.DefaultWarnFile);
    // A missing PlayBG is read as "False" and clears the switch, whereas a text that is no flag
    // keeps the value the caller passed in.
    applyFlag(ini.readString(kSound, QStringLiteral("PlayBG"), QStringLiteral("False")), sounds.SoundPlayBG);
    if (alarm)
        *alarm = readAlarmSettings(ini);
    if (!tasks)
        return;

    QStringList values = ini.sectionValues(kTasks);
    if (values.isEmpty()) {
        const QString pattern = QStringLiteral("%1|%2|%3|%4|%5|%6|%7");
        // The built-in tasks are made as text in the file's own form, so they take the same path
        // through parseTask as stored ones.
        values << pattern.arg(gnugettext::gettext("Take a Nap"), QStringLiteral("3600"), QString(), QStringLiteral("0"),
                              QStringLiteral("0"), QString(), QStringLiteral("0"))
               << pattern.arg(gnugettext::gettext("Cooking Rice"), QStringLiteral("1080"), QString(),
                              QStringLiteral("-1"), QStringLiteral("-1"), QString(), QStringLiteral("0"));
    }

    // Resizing rather than clearing keeps the entries that exist, whose fields a short value may
    // leave untouched; surplus entries at the end are dropped.
    tasks->resize(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        parseTask(values[i], (*tasks)[i]);
}

QList<int> writeSettings(const QString& fileName, const DefaultSoundFiles& defaults, bool playBackground,
                         TQuickTaskList& tasks, const QList<int>& kept, const AlarmSettings* alarm)
{
    IniFile ini(fileName);
    ini.writeString(kSound, QStringLiteral("Start"), defaults.DefaultStartFile);
    ini.writeString(kSound, QStringLiteral("Alarm"), defaults.DefaultAlarmFile);
    ini.writeString(kSound, QStringLiteral("Back"), defaults.DefaultBackFile);
    ini.writeString(kSound, QStringLiteral("PlayBG"), flagText(playBackground));
    // After the keys that every version writes, in the order they write them.
    writeNewKey(ini, kSound, "Warn", defaults.DefaultWarnFile, DefaultSoundFiles().DefaultWarnFile);
    if (alarm)
        writeAlarmSettings(ini, *alarm);

    // Sorted apart: a list that the file did not take stays in the order its callers know.
    QList<int> order = kept;
    const TComparerTask comparer;
    // Sorts indices, not tasks, so that the old position of each task is still known when moved is
    // filled. The indices in kept must be valid for tasks.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return comparer(tasks.at(a), tasks.at(b)); });

    // Erased first, because going from 5 tasks to 3 would otherwise leave the old Task_3 and
    // Task_4 to be loaded again.
    ini.eraseSection(kTasks);
    for (qsizetype i = 0; i < order.size(); ++i)
        ini.writeString(kTasks, QStringLiteral("Task_%1").arg(i), formatTask(tasks.at(order[i])));

    // The user's configuration folder may not exist yet at the first save.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    if (!ini.save(fileName))
        throw AppError(gnugettext::format(gnugettext::gettext("Unable to write to %s"), {fileName}).toStdString());

    // With captions C, A, B and kept {0, 1}, order becomes {1, 0}, tasks becomes A, C and moved is
    // {1, 0, -1}: C went to 1, A to 0 and B was left out.
    QList<int> moved(tasks.size(), -1);
    TQuickTaskList written;
    written.reserve(order.size());
    for (qsizetype i = 0; i < order.size(); ++i) {
        moved[order[i]] = int(i);
        written.append(tasks.at(order[i]));
    }
    tasks = written;
    return moved;
}

} // namespace settings
