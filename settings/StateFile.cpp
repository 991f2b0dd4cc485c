/*
 * Keeps countdowns across a restart in a small JSON file. Saving checks the records, turns them
 * into text and swaps the finished file in for the old one; loading reads a bounded number of
 * bytes, parses them and checks each record by the same rules. Loading is all or nothing: it gives
 * the whole list, an empty list where there is no file, or no value and a reason. Functions that
 * can fail take an optional text pointer, which receives the reason on failure and is cleared on
 * success.
 */
#include "settings/StateFile.h"

#include "common/AppPaths.h"
#include "settings/SettingsFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace settings {
namespace {

using Kind = CountdownRecord::Kind;
using State = CountdownRecord::State;

const QString kFormat = QStringLiteral("brevimo-state");
// parseState() refuses any other number, lower or higher, so raising this makes the files already
// written unreadable unless the reader learns to take both.
constexpr int kVersion = 1;

// A state file holds a few hundred bytes a countdown; anything near this is not ours, and reading it
// whole would only cost memory.
constexpr qint64 kMaxBytes = 1024 * 1024;

// The moments a file may hold: from the epoch (a field that does not apply holds 0) to the last one
// that ISO-8601 writes with four digits, 9999-12-31T23:59:59.999Z.
constexpr qint64 kLastMoment = 253402300799999;
// As many seconds as an int can count, in milliseconds: 2147483647000. The cast makes the
// multiplication 64 bits wide.
constexpr qint64 kMaxHeldMs = qint64(std::numeric_limits<int>::max()) * 1000;

// Both directions use these tables, and their texts are part of the file format: changing one
// makes existing files with the old text fail to load.
const std::array<std::pair<Kind, QLatin1String>, 4> kKinds = {{
    {Kind::Track, QLatin1String("track")},
    {Kind::Preset, QLatin1String("preset")},
    {Kind::Task, QLatin1String("task")},
    {Kind::Command, QLatin1String("command")},
}};
const std::array<std::pair<State, QLatin1String>, 4> kStates = {{
    {State::Counting, QLatin1String("counting")},
    {State::Paused, QLatin1String("paused")},
    {State::Ended, QLatin1String("ended")},
    {State::Idle, QLatin1String("idle")},
}};

template <typename Enum, std::size_t N>
QString nameOf(const std::array<std::pair<Enum, QLatin1String>, N>& names, Enum value)
{
    for (const auto& [each, name] : names) {
        if (each == value)
            return name;
    }
    // Reached by a value without a row in the table. The empty text written for it would match
    // nothing in valueOf(), so a new enumerator needs its row.
    return QString();
}

template <typename Enum, std::size_t N>
bool valueOf(const std::array<std::pair<Enum, QLatin1String>, N>& names, const QJsonValue& json, Enum& value)
{
    for (const auto& [each, name] : names) {
        if (json.isString() && json.toString() == name) {
            value = each;
            return true;
        }
    }
    return false;
}

QString momentText(qint64 utcMs)
{
    // A field that does not apply holds 0 and is written as 1970-01-01T00:00:00.000Z, which
    // momentOf() turns back into 0.
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC).toString(Qt::ISODateWithMs);
}

// Only UTC with a "Z": a moment without a zone would be read as local time, and shift with it.
bool momentOf(const QJsonValue& json, qint64& utcMs)
{
    // This checks the shape alone; a date such as 2025-02-30 passes it and is caught by isValid()
    // below.
    static const QRegularExpression shape(
        QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}(\\.[0-9]{1,3})?Z$"));
    if (!json.isString() || !shape.match(json.toString()).hasMatch())
        return false;
    const QDateTime moment = QDateTime::fromString(json.toString(), Qt::ISODateWithMs);
    if (!moment.isValid())
        return false;
    // A year before 1970 gives a negative number here, which recordProblem() refuses later.
    utcMs = moment.toMSecsSinceEpoch();
    return true;
}

// JSON numbers are doubles: 5 and 5.0 are whole, 5.5 and 1e300 are not.
template <typename Integer> bool integerOf(const QJsonValue& json, Integer& value)
{
    if (!json.isDouble())
        return false;
    const double number = json.toDouble();
    // The range is tested before the conversion, so 3000000000 is refused for a 32-bit field
    // instead of wrapping. On failure value is left alone.
    if (!std::isfinite(number) || number != std::trunc(number) ||
        number < double(std::numeric_limits<Integer>::min()) || number > double(std::numeric_limits<Integer>::max()))
        return false;
    value = Integer(json.toInteger());
    return true;
}

QString quoted(QLatin1String key)
{
    return QLatin1Char('"') + key + QLatin1Char('"');
}

// What makes a record one that a restart cannot take up; empty for a sound one. Shared by the reader
// and the writer, so that what is written always reads back.
QString recordProblem(const CountdownRecord& record)
{
    if (record.length < 0)
        return QStringLiteral("\"length\" is negative");
    // The value -1 is accepted for the other kinds, but a record of kind Preset needs 0 or more.
    if (record.preset < -1 || (record.kind == Kind::Preset && record.preset < 0))
        return QStringLiteral("\"preset\" is out of range");
    if (record.heldMs < 0 || record.heldMs > kMaxHeldMs)
        return QStringLiteral("\"heldMs\" is out of range");
    if (record.dueUtcMs < 0 || record.dueUtcMs > kLastMoment)
        return QStringLiteral("\"due\" is out of range");
    if (record.alarmDueUtcMs < 0 || record.alarmDueUtcMs > kLastMoment)
        return QStringLiteral("\"alarmDue\" is out of range");
    if (record.timer < 1)
        return QStringLiteral("\"timer\" is out of range");
    return QString();
}

QJsonObject toJson(const CountdownRecord& record)
{
    QJsonObject json{
        {QStringLiteral("kind"), nameOf(kKinds, record.kind)},
        {QStringLiteral("state"), nameOf(kStates, record.state)},
        {QStringLiteral("length"), record.length},
        {QStringLiteral("title"), record.title},
        {QStringLiteral("preset"), record.preset},
        {QStringLiteral("repeat"), record.repeat},
        {QStringLiteral("shutdown"), record.shutdown},
        {QStringLiteral("wallClock"), record.wallClock},
        {QStringLiteral("due"), momentText(record.dueUtcMs)},
        {QStringLiteral("heldMs"), record.heldMs},
        {QStringLiteral("alarm"), record.alarm},
        {QStringLiteral("alarmCaption"), record.alarmCaption},
        {QStringLiteral("alarmDue"), momentText(record.alarmDueUtcMs)},
    };
    // The window's fields only where they say more than a file of one window did.
    if (record.timer != 1)
        json.insert(QStringLiteral("timer"), record.timer);
    if (!record.window.isEmpty())
        json.insert(QStringLiteral("window"), record.window);
    // The position has no flag of its own in the file: the presence of "place" is what sets placed
    // again on reading.
    if (record.placed)
        json.insert(QStringLiteral("place"), QJsonArray{record.x, record.y});
    return json;
}

// Fills record from json; returns what is wrong with it, or an empty text.
QString fromJson(const QJsonObject& json, CountdownRecord& record)
{
    // A key that is absent gives an undefined value, which fails every type test below, so absent
    // and wrongly typed fields share one message.
    const auto field = [&](const char* key) { return json.value(QLatin1String(key)); };
    // The target is overwritten even when the type is wrong; that does no harm, as the caller
    // drops the record on any error.
    const auto text = [&](const char* key, QString& value) {
        const QJsonValue v = field(key);
        value = v.toString();
        return v.isString();
    };
    const auto flag = [&](const char* key, bool& value) {
        const QJsonValue v = field(key);
        value = v.toBool();
        return v.isBool();
    };
    const auto missing = [](const char* key, const char* what) {
        return quoted(QLatin1String(key)) + QStringLiteral(" is missing or not ") + QLatin1String(what);
    };

    if (!valueOf(kKinds, field("kind"), record.kind))
        return QStringLiteral("\"kind\" is not one of track, preset, task, command");
    if (!valueOf(kStates, field("state"), record.state))
        return QStringLiteral("\"state\" is not one of counting, paused, ended, idle");
    if (!integerOf(field("length"), record.length))
        return missing("length", "a whole number within range");
    if (!text("title", record.title))
        return missing("title", "a text");
    if (!integerOf(field("preset"), record.preset))
        return missing("preset", "a whole number within range");
    if (!flag("repeat", record.repeat))
        return missing("repeat", "true or false");
    if (!flag("shutdown", record.shutdown))
        return missing("shutdown", "true or false");
    if (!flag("wallClock", record.wallClock))
        return missing("wallClock", "true or false");
    if (!momentOf(field("due"), record.dueUtcMs))
        return missing("due", "a UTC moment such as 2025-06-01T14:35:00.000Z");
    if (!integerOf(field("heldMs"), record.heldMs))
        return missing("heldMs", "a whole number within range");
    if (!flag("alarm", record.alarm))
        return missing("alarm", "true or false");
    if (!text("alarmCaption", record.alarmCaption))
        return missing("alarmCaption", "a text");
    if (!momentOf(field("alarmDue"), record.alarmDueUtcMs))
        return missing("alarmDue", "a UTC moment such as 2025-06-01T14:35:00.000Z");
    // The window's fields may be missing: the first window, numbered, where the desktop puts it.
    if (json.contains(QLatin1String("timer")) && !integerOf(field("timer"), record.timer))
        return missing("timer", "a whole number within range");
    // An absent key leaves the default of the record, whereas one of the wrong type is an error.
    if (json.contains(QLatin1String("window")) && !text("window", record.window))
        return missing("window", "a text");
    if (json.contains(QLatin1String("place"))) {
        // Anything but a list becomes an empty array here and fails the tests below. [10, 20]
        // gives x 10 and y 20; [10] and [10.5, 20] are refused.
        const QJsonArray place = field("place").toArray();
        if (!field("place").isArray() || place.size() != 2 || !integerOf(place.at(0), record.x) ||
            !integerOf(place.at(1), record.y))
            return missing("place", "two whole numbers");
        record.placed = true;
    }
    // So far only types were checked: a "heldMs" of -1 is a whole number and gets this far, to be
    // refused here.
    return recordProblem(record);
}

// The file name (from the environment or the executable's path) may hold anything.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

QString stateFileName()
{
    const QString name = AppName + QStringLiteral(".state");
    // Unlike in settingsFileName(), a file that already lies beside the program does not decide;
    // only whether the folder can be written does. Loading asks this too, so it also creates and
    // removes a probe file.
    return folderWritable(AppPath) ? AppPath + name : userConfigFolder() + name;
}

QByteArray formatState(const CountdownRecords& records)
{
    // The records are not checked here; saveState() does that before it calls this.
    QJsonArray countdowns;
    for (const CountdownRecord& record : records)
        countdowns.append(toJson(record));
    const QJsonObject root{
        {QStringLiteral("format"), kFormat},
        {QStringLiteral("version"), kVersion},
        {QStringLiteral("countdowns"), countdowns},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<CountdownRecords> parseState(const QByteArray& bytes, QString* problem)
{
    const auto refuse = [&](const QString& reason) -> std::optional<CountdownRecords> {
        if (problem)
            *problem = reason;
        return std::nullopt;
    };
    // Blank contents get a plainer reason than the JSON parser would give.
    if (bytes.trimmed().isEmpty())
        return refuse(QStringLiteral("the file is empty"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return refuse(QStringLiteral("not JSON (%1 at byte %2)").arg(error.errorString()).arg(error.offset));
    // For a document that is a list, object() gives an empty object, so root can be taken before
    // isObject() is asked.
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(QLatin1String("format")) != kFormat)
        return refuse(QStringLiteral("not a Brevimo state file"));
    int version = 0;
    if (!integerOf(root.value(QLatin1String("version")), version))
        return refuse(QStringLiteral("no format version"));
    // Tested before the countdowns, so that a file of another version is reported as that and not
    // as one with odd fields.
    if (version != kVersion)
        return refuse(
            QStringLiteral("format version %1, where this Brevimo reads version %2").arg(version).arg(kVersion));
    const QJsonValue countdowns = root.value(QLatin1String("countdowns"));
    if (!countdowns.isArray())
        return refuse(QStringLiteral("\"countdowns\" is missing or not a list"));

    // One bad countdown refuses the file: it was not written by this program as it is, and what else
    // it holds is a guess.
    CountdownRecords records;
    const QJsonArray list = countdowns.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        // A fresh record each time, so that optional fields missing from one countdown do not take
        // over the values of the one before.
        CountdownRecord record;
        const QString wrong =
            list.at(i).isObject() ? fromJson(list.at(i).toObject(), record) : QStringLiteral("not an object");
        // Positions in messages count from 1: the first entry is "countdown 1".
        if (!wrong.isEmpty())
            return refuse(QStringLiteral("countdown %1: %2").arg(i + 1).arg(wrong));
        records.append(record);
    }
    if (problem)
        problem->clear();
    return records;
}

std::optional<CountdownRecords> loadState(QString* problem)
{
    const QString fileName = stateFileName();
    const auto refuse = [&](const QString& reason) -> std::optional<CountdownRecords> {
        if (problem)
            *problem = oneLine(QStringLiteral("state file %1 ignored: %2").arg(fileName, reason));
        return std::nullopt;
    };
    const QFileInfo info(fileName);
    if (!info.exists()) {
        if (problem)
            problem->clear();
        // No file is the normal first start: an empty list and no problem, distinct from the
        // missing value that refuse() returns.
        return CountdownRecords();
    }
    // Tested before opening, since opening a named pipe, for one, could block until something
    // writes to it.
    if (!info.isFile())
        return refuse(QStringLiteral("not a regular file"));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(file.errorString());
    // One byte more than allowed is asked for, to tell a file of exactly 1048576 bytes, which is
    // accepted, from a longer one, without reading the rest of it.
    const QByteArray bytes = file.read(kMaxBytes + 1);
    // read() may return the part it got before an error, so the error state is asked before the
    // bytes are used.
    if (file.error() != QFileDevice::NoError)
        return refuse(file.errorString());
    if (bytes.size() > kMaxBytes)
        return refuse(QStringLiteral("larger than %1 bytes").arg(kMaxBytes));
    QString reason;
    std::optional<CountdownRecords> records = parseState(bytes, &reason);
    // parseState() knows only the contents; refuse() adds the file name to its reason and puts
    // both on one line.
    if (!records)
        return refuse(reason);
    if (problem)
        problem->clear();
    return records;
}

bool saveState(const CountdownRecords& records, QString* error)
{
    const QString fileName = stateFileName();
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = oneLine(QStringLiteral("Unable to write to %1: %2").arg(fileName, reason));
        return false;
    };
    // All records are checked before a folder or file is made for the save, so one bad record
    // fails it and leaves the previous state as it was.
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QString wrong = recordProblem(records.at(i));
        if (!wrong.isEmpty())
            return fail(QStringLiteral("countdown %1: %2").arg(i + 1).arg(wrong));
    }
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot create the folder"));

    // No writing in place as a fallback (the settings file has one): a cut-off state is worse than
    // the previous one. Unbuffered, so that a short write on a full disk shows in write()'s result
    // before commit() could rename a cut-off file over the old one.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    const QByteArray bytes = formatState(records);
    if (file.write(bytes) != bytes.size()) {
        // The text is copied before cancelWriting() acts on the same object. After cancelling, the
        // temporary file is discarded and the old file stays.
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    // Only here does the new file take the old one's name; every return before this leaves the old
    // state in place.
    if (!file.commit())
        return fail(file.errorString());
    if (error)
        error->clear();
    return true;
}

} // namespace settings
