/*
 * Turns the saved countdowns and recent texts into a JSON file and back. Writing goes from
 * saveState() through recordProblem() to formatState(), and the result replaces the old file in
 * one step. Reading goes from loadState() through parseState() to fromJson(), which ends in the
 * same recordProblem(). A file that cannot be accepted comes back with a status and a one-line
 * reason instead of timers, and keepBadState() can then move it aside. The helpers for names,
 * moments and whole numbers come in pairs or check strictly, so a change to one side of the format
 * needs the other side changed too.
 */
#include "state/StateFile.h"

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

namespace state {
namespace {

using Kind = CountdownRecord::Kind;
using State = CountdownRecord::State;

// Written into each file and compared exactly on reading: a file with another value is refused
// before its version is looked at.
const QString kFormat = QStringLiteral("brevimo-state");

// A state file holds a few hundred bytes a countdown; anything near this is not ours, and reading it
// whole would only cost memory.
constexpr qint64 kMaxBytes = 1024 * 1024;

// The moments a file may hold: from the epoch (a field that does not apply holds 0) to the last one
// that ISO-8601 writes with four digits, 9999-12-31T23:59:59.999Z.
constexpr qint64 kLastMoment = 253402300799999;
// Widened to qint64 before the multiplication, because 2147483647 * 1000 does not fit an int; the
// limit is 2147483647000 ms.
constexpr qint64 kMaxHeldMs = qint64(std::numeric_limits<int>::max()) * 1000;

// These words are the file format itself. Changing one makes files already written unreadable, and
// the refusal texts in fromJson() list them again by hand.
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

// A value without a row gives an empty text, which valueOf() refuses on the next read, so a new
// enumerator needs its row in the table.
template <typename Enum, std::size_t N>
QString nameOf(const std::array<std::pair<Enum, QLatin1String>, N>& names, Enum value)
{
    for (const auto& [each, name] : names) {
        if (each == value)
            return name;
    }
    return QString();
}

// Matches the exact spelling, case included. On failure value keeps what it held.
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

// Gives the shape that momentOf() reads: 0 becomes "1970-01-01T00:00:00.000Z".
QString momentText(qint64 utcMs)
{
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC).toString(Qt::ISODateWithMs);
}

// Only UTC with a "Z": a moment without a zone would be read as local time, and shift with it.
bool momentOf(const QJsonValue& json, qint64& utcMs)
{
    // Compiled once, at the first call. The fraction is optional and has one to three digits, so a
    // moment edited by hand without milliseconds is still read.
    static const QRegularExpression shape(
        QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}(\\.[0-9]{1,3})?Z$"));
    if (!json.isString() || !shape.match(json.toString()).hasMatch())
        return false;
    const QDateTime moment = QDateTime::fromString(json.toString(), Qt::ISODateWithMs);
    // The pattern checks digits only: "2025-13-01T00:00:00Z" fits it, and is turned away here
    // because there is no month 13.
    if (!moment.isValid())
        return false;
    utcMs = moment.toMSecsSinceEpoch();
    return true;
}

// JSON numbers are doubles: 5 and 5.0 are whole, 5.5 and 1e300 are not.
template <typename Integer> bool integerOf(const QJsonValue& json, Integer& value)
{
    if (!json.isDouble())
        return false;
    const double number = json.toDouble();
    // The range is tested on the double, before any conversion: for an int, 2147483648 is refused
    // here and never narrowed to a negative number.
    if (!std::isfinite(number) || number != std::trunc(number) ||
        number < double(std::numeric_limits<Integer>::min()) || number > double(std::numeric_limits<Integer>::max()))
        return false;
    // Taken from the JSON value, not from number: a double holds every whole number exactly only
    // up to 2^53, while toInteger() keeps a larger one as it was written.
    value = Integer(json.toInteger());
    return true;
}

QString quoted(QLatin1String key)
{
    return QLatin1Char('"') + key + QLatin1Char('"');
}

// What makes a record one that a restart cannot take up; empty for a sound one. Shared by the reader
// and the writer, so that what is written always reads back.
QString recordProblem(const SavedTimer& timer)
{
    // The tests run in order and the first that fails gives the text, so a record with several
    // faults reports one of them. A limit added here binds both directions: saveState() then
    // refuses to write such a record, and files that already hold one are refused whole.
    const CountdownRecord& record = timer.countdown;
    if (record.length < 0)
        return QStringLiteral("\"length\" is negative");
    // -1 is accepted for the other kinds, but a Preset record needs 0 or more: kind Task with
    // preset -1 passes, kind Preset with -1 does not.
    if (record.preset < -1 || (record.kind == Kind::Preset && record.preset < 0))
        return QStringLiteral("\"preset\" is out of range");
    if (record.heldMs < 0 || record.heldMs > kMaxHeldMs)
        return QStringLiteral("\"heldMs\" is out of range");
    // A later moment would need a five-digit year, which momentOf() does not accept, so the
    // written file could not be read again.
    if (record.dueUtcMs < 0 || record.dueUtcMs > kLastMoment)
        return QStringLiteral("\"due\" is out of range");
    if (record.alarmDueUtcMs < 0 || record.alarmDueUtcMs > kLastMoment)
        return QStringLiteral("\"alarmDue\" is out of range");
    if (timer.number < 1)
        return QStringLiteral("\"timer\" is out of range");
    if (record.warn < 0)
        return QStringLiteral("\"warn\" is negative");
    // Tested whether or not snooze is set, so a record without a snooze must hold values within
    // range here too.
    if (record.snoozeVolume < 0 || record.snoozeVolume > 100)
        return QStringLiteral("\"snoozeVolume\" is out of range");
    if (record.snoozeFadeInMs < 0 || record.snoozeStopAfterMs < 0)
        return QStringLiteral("\"snoozeFadeIn\" or \"snoozeStopAfter\" is negative");
    return QString();
}

// The fields in the initial list are always written, and fromJson() demands each of them. Those
// added below are written only when they say something, and the reader accepts their absence.
QJsonObject toJson(const SavedTimer& timer)
{
    const CountdownRecord& record = timer.countdown;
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
    if (record.warn != 0)
        json.insert(QStringLiteral("warn"), record.warn);
    // A snoozed alarm is a countdown of a command to a reader that knows none.
    if (record.snooze) {
        // These keys go together: once the reader finds "snooze" true, it refuses the record if
        // one of the other six is missing.
        json.insert(QStringLiteral("snooze"), true);
        json.insert(QStringLiteral("snoozeSound"), record.snoozeSound);
        json.insert(QStringLiteral("snoozeLoop"), record.snoozeLoop);
        json.insert(QStringLiteral("snoozePopup"), record.snoozePopup);
        json.insert(QStringLiteral("snoozeVolume"), record.snoozeVolume);
        json.insert(QStringLiteral("snoozeFadeIn"), record.snoozeFadeInMs);
        json.insert(QStringLiteral("snoozeStopAfter"), record.snoozeStopAfterMs);
    }
    // The window's fields only where they say more than a file of one window did.
    if (timer.number != 1)
        json.insert(QStringLiteral("timer"), timer.number);
    if (!timer.name.isEmpty())
        json.insert(QStringLiteral("window"), timer.name);
    // The order is x, then y, as fromJson() takes them. Without "place" the reader leaves placed
    // as it was.
    if (timer.placed)
        json.insert(QStringLiteral("place"), QJsonArray{timer.x, timer.y});
    return json;
}

// Fills record from json; returns what is wrong with it, or an empty text.
QString fromJson(const QJsonObject& json, SavedTimer& timer)
{
    // Filled in place, field by field, so after a refusal timer is half filled; parseState() drops
    // it then.
    CountdownRecord& record = timer.countdown;
    const auto field = [&](const char* key) { return json.value(QLatin1String(key)); };
    // Unlike integerOf(), this and flag() overwrite the target even when they fail, with an empty
    // text or false. A key that is absent yields an undefined value, which is neither string nor
    // bool, so one test covers both "missing" and "not a text".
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
    // The warning and the snooze may be missing: a file from before them has neither.
    if (json.contains(QLatin1String("warn")) && !integerOf(field("warn"), record.warn))
        return missing("warn", "a whole number within range");
    // contains() separates an absent key, which leaves the field at its initial value, from one of
    // the wrong type, which refuses the record.
    if (json.contains(QLatin1String("snooze")) && !flag("snooze", record.snooze))
        return missing("snooze", "true or false");
    // With "snooze" false or absent the other snooze keys are not looked at, whatever they hold.
    if (record.snooze) {
        if (!text("snoozeSound", record.snoozeSound))
            return missing("snoozeSound", "a text");
        if (!flag("snoozeLoop", record.snoozeLoop))
            return missing("snoozeLoop", "true or false");
        if (!flag("snoozePopup", record.snoozePopup))
            return missing("snoozePopup", "true or false");
        if (!integerOf(field("snoozeVolume"), record.snoozeVolume))
            return missing("snoozeVolume", "a whole number within range");
        if (!integerOf(field("snoozeFadeIn"), record.snoozeFadeInMs))
            return missing("snoozeFadeIn", "a whole number within range");
        if (!integerOf(field("snoozeStopAfter"), record.snoozeStopAfterMs))
            return missing("snoozeStopAfter", "a whole number within range");
    }
    // The window's fields may be missing: the first window, numbered, where the desktop puts it.
    if (json.contains(QLatin1String("timer")) && !integerOf(field("timer"), timer.number))
        return missing("timer", "a whole number within range");
    if (json.contains(QLatin1String("window")) && !text("window", timer.name))
        return missing("window", "a text");
    if (json.contains(QLatin1String("place"))) {
        const QJsonArray place = field("place").toArray();
        // toArray() gives an empty array for anything that is not one, so the size test guards the
        // two element reads that follow it.
        if (!field("place").isArray() || place.size() != 2 || !integerOf(place.at(0), timer.x) ||
            !integerOf(place.at(1), timer.y))
            return missing("place", "two whole numbers");
        // Set only after both numbers were read, so placed never goes with half a position.
        timer.placed = true;
    }
    // So far only the types and the width of the numbers were checked. A "snoozeVolume" of 150 is
    // a whole number and gets this far, and is refused here.
    return recordProblem(timer);
}

// The file name (from the environment or the executable's path) may hold anything.
QString oneLine(QString text)
{
    // Each character is replaced by itself, so a "\r\n" pair becomes two spaces.
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

// Beside the program when that folder can be written to, else in the user's configuration folder.
// The test is made at each call, so the answer changes when the folder's permissions do. The name
// is appended without a separator: either folder text must end in one.
QString stateFileName(const AppPaths& paths)
{
    const QString name = paths.AppName + QStringLiteral(".state");
    return settings::folderWritable(paths.AppPath) ? paths.AppPath + name : settings::userConfigFolder() + name;
}

QString badStateFileName(const AppPaths& paths)
{
    return stateFileName(paths) + QStringLiteral(".bad");
}

// Checks nothing itself: saveState() has passed each timer through recordProblem() before it calls
// this. QJsonObject sorts its keys, so the order in the file is alphabetical and not the one
// written here.
QByteArray formatState(const SavedTimers& timers, const QStringList& recent)
{
    QJsonArray countdowns;
    for (const SavedTimer& timer : timers)
        countdowns.append(toJson(timer));
    QJsonObject root{
        {QStringLiteral("format"), kFormat},
        {QStringLiteral("version"), kStateVersion},
        {QStringLiteral("countdowns"), countdowns},
    };
    // An empty list leaves the key out, which parseState() reads back as an empty list.
    if (!recent.isEmpty())
        root.insert(QStringLiteral("recent"), QJsonArray::fromStringList(recent));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Goes from the outside in: JSON, format, version, countdowns, recent texts. The first failure
// ends the reading.
ReadState parseState(const QByteArray& bytes)
{
    ReadState read;
    // Drops the timers read so far, so a refused file never hands over a part of its countdowns. A
    // version already read stays in the result.
    const auto refuse = [&read](ReadState::Status status, const QString& reason) {
        read.status = status;
        read.timers.clear();
        read.problem = reason;
        return read;
    };
    const auto unreadable = [&refuse](const QString& reason) { return refuse(ReadState::Status::Unreadable, reason); };
    if (bytes.trimmed().isEmpty())
        return unreadable(QStringLiteral("the file is empty"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return unreadable(QStringLiteral("not JSON (%1 at byte %2)").arg(error.errorString()).arg(error.offset));
    const QJsonObject root = document.object();
    // object() gives an empty object when the document is a list, so the kind of document is asked
    // for as well.
    if (!document.isObject() || root.value(QLatin1String("format")) != kFormat)
        return unreadable(QStringLiteral("not a Brevimo state file"));
    if (!integerOf(root.value(QLatin1String("version")), read.version))
        return unreadable(QStringLiteral("no format version"));
    if (read.version < 1)
        return unreadable(QStringLiteral("format version %1, which no Brevimo writes").arg(read.version));
    // Tested before the countdowns are looked at: a later version may arrange them differently,
    // and must come out as Newer, not as Unreadable.
    if (read.version > kStateVersion)
        return refuse(ReadState::Status::Newer, QStringLiteral("format version %1, where this Brevimo reads up to "
                                                               "version %2; it is left as it is")
                                                    .arg(read.version)
                                                    .arg(kStateVersion));
    const QJsonValue countdowns = root.value(QLatin1String("countdowns"));
    if (!countdowns.isArray())
        return unreadable(QStringLiteral("\"countdowns\" is missing or not a list"));

    // One bad timer refuses the file: it was not written by this program as it is, and what else it
    // holds is a guess.
    const QJsonArray list = countdowns.toArray();
    // A fresh timer each round: an optional key that is absent then leaves the initial value, not
    // that of the countdown before. The reason counts from 1, so the entry at index 0 is reported
    // as "countdown 1".
    for (qsizetype i = 0; i < list.size(); ++i) {
        SavedTimer timer;
        const QString wrong =
            list.at(i).isObject() ? fromJson(list.at(i).toObject(), timer) : QStringLiteral("not an object");
        if (!wrong.isEmpty())
            return unreadable(QStringLiteral("countdown %1: %2").arg(i + 1).arg(wrong));
        read.timers.append(timer);
    }
    // The recent timers are a convenience: what is not a list of texts is passed by.
    for (const QJsonValue& text : root.value(QLatin1String("recent")).toArray())
        if (text.isString())
            read.recent << text.toString();
    read.status = ReadState::Status::Read;
    return read;
}

// Adds to parseState() what concerns the file: finding it, its size, and its name in front of each
// reason. A file that does not exist is no failure and gives an untouched ReadState.
ReadState loadState(const AppPaths& paths)
{
    const QString fileName = stateFileName(paths);
    const auto refuse = [&fileName](ReadState read) {
        // Both texts go into one arg() call, which fills the places in a single pass. With two
        // calls in a row, a "%2" inside the file name would be taken for a place.
        read.problem = oneLine(QStringLiteral("state file %1: %2").arg(fileName, read.problem));
        return read;
    };
    const auto unreadable = [&refuse](const QString& reason) {
        ReadState read;
        read.status = ReadState::Status::Unreadable;
        read.problem = reason;
        return refuse(read);
    };
    const QFileInfo info(fileName);
    if (!info.exists())
        return ReadState();
    // A folder of that name exists too, and is reported here before an attempt to open it.
    if (!info.isFile())
        return unreadable(QStringLiteral("not a regular file"));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(file.errorString());
    // One byte more than allowed tells a file that is too large from one that just fits: 1048576
    // bytes pass, while 1048577 read bytes mean too large, and the rest is never loaded.
    const QByteArray bytes = file.read(kMaxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return unreadable(file.errorString());
    if (bytes.size() > kMaxBytes)
        return unreadable(QStringLiteral("larger than %1 bytes").arg(kMaxBytes));
    ReadState read = parseState(bytes);
    // A Newer result goes through refuse() too, which changes only the text: its status and
    // version reach the caller.
    return read.status == ReadState::Status::Read ? read : refuse(read);
}

// Moves the file, so afterwards nothing stands under the state file's name and the next save
// starts a new one.
bool keepBadState(const AppPaths& paths, QString* error)
{
    const QString fileName = stateFileName(paths);
    const QString bad = badStateFileName(paths);
    // error may be null; the reason is then lost and only false tells of the failure.
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = oneLine(QStringLiteral("Unable to keep %1 as %2: %3").arg(fileName, bad, reason));
        return false;
    };
    // The kept copy is the last one found: an older one goes.
    if (QFileInfo::exists(bad) && !QFile::remove(bad))
        return fail(QStringLiteral("cannot remove the one kept before"));
    QFile file(fileName);
    // QFile::rename() does not overwrite an existing file, which is why the older copy has to go
    // first.
    if (!file.rename(bad))
        return fail(file.errorString());
    if (error)
        error->clear();
    return true;
}

// The file is replaced whole, so a save through this overload leaves no recent texts in it, even
// if the file before had some.
bool saveState(const AppPaths& paths, const SavedTimers& timers, QString* error)
{
    return saveState(paths, timers, QStringList(), error);
}

bool saveState(const AppPaths& paths, const SavedTimers& timers, const QStringList& recent, QString* error)
{
    const QString fileName = stateFileName(paths);
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = oneLine(QStringLiteral("Unable to write to %1: %2").arg(fileName, reason));
        return false;
    };
    // Comes before the disk is touched: one record that could not be read back stops the whole
    // save, and the previous file stays as it was.
    for (qsizetype i = 0; i < timers.size(); ++i) {
        const QString wrong = recordProblem(timers.at(i));
        if (!wrong.isEmpty())
            return fail(QStringLiteral("countdown %1: %2").arg(i + 1).arg(wrong));
    }
    const QString folder = QFileInfo(fileName).absolutePath();
    // mkpath() also succeeds when the folder is already there, so this costs nothing on later
    // saves.
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot create the folder"));

    // No writing in place as a fallback (the settings file has one): a cut-off state is worse than
    // the previous one. Unbuffered, so that a short write on a full disk shows in write()'s result
    // before commit() could rename a cut-off file over the old one.
    QSaveFile file(fileName);
    // What is written goes to a temporary file; the one under fileName stays whole until commit().
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    const QByteArray bytes = formatState(timers, recent);
    if (file.write(bytes) != bytes.size()) {
        // The reason is copied before the file is told to cancel, so that it describes the failed
        // write.
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    // Puts the new file in the old one's place. When this fails, the old one remains.
    if (!file.commit())
        return fail(file.errorString());
    // Clears a text left from an earlier failure, so a caller that reuses the string does not show
    // it after a success.
    if (error)
        error->clear();
    return true;
}

} // namespace state
