#include "common/TimeText.h"

#include "common/Gettext.h"
#include "common/WallClock.h"

#include <QHash>

#include <algorithm>

using gnugettext::N_;

namespace {

constexpr qint64 kMaxSeconds = 99 * 3600 + 59 * 60 + 59;
// No time is longer, "tomorrow a las 7:15 p. m." included; looking no further keeps a long title cheap.
constexpr qsizetype kMaxTimeWords = 8;
// No word of a time has more pieces ("1h30m10s" has six); a longer one is looked at as a title's only.
constexpr qsizetype kMaxWordPieces = 8;
// More digits than this in one number is no time, and keeps every sum below from overflowing.
constexpr qsizetype kMaxDigits = 9;

enum WordKind { Hours, Minutes, Seconds, At, Tomorrow, Am, Pm };

struct WordList
{
    QStringList TimeWords::*words;
    WordKind kind;
    QString list; // the English words, which are also the catalogue's key
};

// Each list is one catalogue entry, so that a language gives as many words as it writes.
QList<WordList> wordLists()
{
    return {
        // TRANSLATORS: the words for seconds in a typed countdown (90 s, 30 sec), separated by commas; the
        // English ones are understood as well. Case and a trailing dot do not matter.
        {&TimeWords::seconds, Seconds, N_("s, sec, secs, second, seconds")},
        // TRANSLATORS: the words for minutes in a typed countdown (5 min, 2.5 minutes), separated by commas.
        {&TimeWords::minutes, Minutes, N_("m, min, mins, minute, minutes")},
        // TRANSLATORS: the words for hours in a typed countdown (1.5 h, 2 hours), separated by commas.
        {&TimeWords::hours, Hours, N_("h, hr, hrs, hour, hours")},
        // TRANSLATORS: the words that make a typed number a time of day: at 14:30. Separated by commas;
        // a word may stand before or after the time, and may be several words (a las).
        {&TimeWords::at, At, N_("at")},
        // TRANSLATORS: the words for a time of day tomorrow: tomorrow 9:00. Separated by commas.
        {&TimeWords::tomorrow, Tomorrow, N_("tomorrow")},
    };
}

QStringList splitList(const QString& list)
{
    QStringList words;
    for (const QString& word : list.split(QLatin1Char(',')))
        if (!word.trimmed().isEmpty())
            words << word.trimmed();
    return words;
}

// A word as words are compared.
QString folded(const QString& word)
{
    QString f = word.toCaseFolded();
    if (f.size() > 1 && f.endsWith(QLatin1Char('.')))
        f.chop(1);
    return f;
}

// Full-width digits, colons and dots (as East Asian input methods give them) as their ASCII forms.
QChar asciiForm(QChar c)
{
    const char16_t u = c.unicode();
    return u >= 0xFF01 && u <= 0xFF5E ? QChar(char16_t(u - 0xFEE0)) : c;
}

bool isDigit(QChar c)
{
    c = asciiForm(c);
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A run of a word: a number (5, 1.5, 2,5), a clock time (5:30, 1:30:00) or anything else.
struct Piece
{
    enum Kind { Number, Clock, Other };

    Kind kind = Other;
    QString folded;     // Other: as words are compared
    QStringList digits; // Number: the whole part, then the fraction if any; Clock: each field
    bool decimal = false;
};

// A whitespace-separated word of the text, or a quoted phrase.
struct Word
{
    qsizetype begin = 0; // its span in the text
    qsizetype end = 0;
    bool quoted = false;
    QList<Piece> pieces; // none for a quoted phrase
};

QString closersOf(QChar open)
{
    switch (open.unicode()) {
    case u'"':
        return QStringLiteral("\"");
    case u'\u201C': // “
        return QStringLiteral("\u201D");
    case u'\u201E': // „
        return QStringLiteral("\u201C\u201D");
    case u'\u00AB': // «
        return QStringLiteral("\u00BB");
    case u'\u300C': // 「
        return QStringLiteral("\u300D");
    case u'\u300E': // 『
        return QStringLiteral("\u300F");
    default:
        return {};
    }
}

QString digitsAt(const QString& word, qsizetype& at)
{
    QString digits;
    while (at < word.size() && isDigit(word.at(at)))
        digits += asciiForm(word.at(at++));
    return digits;
}

QList<Piece> piecesOf(const QString& word, QChar decimal)
{
    QList<Piece> pieces;
    qsizetype at = 0;
    const auto followedByDigit = [&word](qsizetype i) { return i + 1 < word.size() && isDigit(word.at(i + 1)); };
    while (at < word.size()) {
        Piece piece;
        const qsizetype begin = at;
        if (isDigit(word.at(at))) {
            piece.kind = Piece::Number;
            piece.digits << digitsAt(word, at);
            if (at < word.size() && asciiForm(word.at(at)) == QLatin1Char(':') && followedByDigit(at)) {
                piece.kind = Piece::Clock;
                while (at < word.size() && asciiForm(word.at(at)) == QLatin1Char(':') && followedByDigit(at)) {
                    ++at;
                    piece.digits << digitsAt(word, at);
                }
            } else if (at < word.size() && (asciiForm(word.at(at)) == QLatin1Char('.') || word.at(at) == decimal) &&
                       followedByDigit(at)) {
                ++at;
                piece.decimal = true;
                piece.digits << digitsAt(word, at);
            }
        } else {
            while (at < word.size() && !isDigit(word.at(at)))
                ++at;
        }
        if (piece.kind == Piece::Other)
            piece.folded = folded(word.mid(begin, at - begin));
        pieces << piece;
    }
    return pieces;
}

QList<Word> wordsOf(const QString& text, QChar decimal)
{
    QList<Word> words;
    // For each kind of quote, the place after which the text has none of its closing marks: a text
    // full of opening quotes is looked through once, not once for each.
    QHash<QString, qsizetype> unclosedFrom;
    qsizetype at = 0;
    while (at < text.size()) {
        if (text.at(at).isSpace()) {
            ++at;
            continue;
        }
        Word word;
        word.begin = at;
        const QString closers = closersOf(text.at(at));
        qsizetype close = -1;
        if (!closers.isEmpty() && at < unclosedFrom.value(closers, text.size())) {
            for (qsizetype i = at + 1; i < text.size() && close < 0; ++i)
                if (closers.contains(text.at(i)))
                    close = i;
            if (close < 0)
                unclosedFrom.insert(closers, at);
        }
        if (close > at) {
            word.quoted = true;
            word.end = close + 1;
        } else {
            // A quote that is never closed is an ordinary character.
            word.end = at;
            while (word.end < text.size() && !text.at(word.end).isSpace())
                ++word.end;
            word.pieces = piecesOf(text.mid(word.begin, word.end - word.begin), decimal);
        }
        at = word.end;
        words << word;
    }
    return words;
}

// What a piece, or a phrase of several, stands for in a time.
struct Token
{
    enum Kind { Number, Clock, Unit, At, Tomorrow, AmPm, Other };

    Kind kind = Other;
    int value = 0; // Unit: Hours, Minutes or Seconds; AmPm: Am or Pm
    const Piece* piece = nullptr;
};

using Phrases = QList<std::pair<int, QStringList>>;

QList<Token> tokensOf(const QList<const Piece*>& pieces, const Phrases& phrases)
{
    QList<Token> tokens;
    for (qsizetype i = 0; i < pieces.size();) {
        const Piece* piece = pieces.at(i);
        Token token;
        token.piece = piece;
        qsizetype length = 1;
        if (piece->kind == Piece::Number) {
            token.kind = Token::Number;
        } else if (piece->kind == Piece::Clock) {
            token.kind = Token::Clock;
        } else {
            for (const auto& [kind, words] : phrases) {
                bool matches = i + words.size() <= pieces.size();
                for (qsizetype w = 0; matches && w < words.size(); ++w)
                    matches = pieces.at(i + w)->kind == Piece::Other && pieces.at(i + w)->folded == words.at(w);
                if (!matches)
                    continue;
                length = words.size();
                token.value = kind;
                token.kind = kind == At                 ? Token::At
                             : kind == Tomorrow         ? Token::Tomorrow
                             : kind == Am || kind == Pm ? Token::AmPm
                                                        : Token::Unit;
                break;
            }
        }
        tokens << token;
        i += length;
    }
    return tokens;
}

// How a run of words reads as a time, before its numbers are looked at.
struct Shape
{
    TypedTime::Kind kind = TypedTime::Kind::Length;
    QList<Token> tokens;         // a length: its numbers and units, or one number or clock time
    const Piece* time = nullptr; // a time of day: the clock time or hour
    int amPm = -1;               // Am, Pm, or -1
    bool tomorrow = false;
};

std::optional<Shape> lengthShape(const QList<Token>& tokens)
{
    Shape shape;
    shape.tokens = tokens;
    if (tokens.size() == 1 && tokens.front().kind == Token::Number && !tokens.front().piece->decimal)
        return shape;
    if (tokens.size() == 1 && tokens.front().kind == Token::Clock && tokens.front().piece->digits.size() <= 3)
        return shape;
    if (tokens.isEmpty() || tokens.size() % 2 != 0)
        return std::nullopt;
    for (qsizetype i = 0; i < tokens.size(); i += 2)
        if (tokens.at(i).kind != Token::Number || tokens.at(i + 1).kind != Token::Unit)
            return std::nullopt;
    return shape;
}

// [tomorrow] [at] [AM/PM] TIME [AM/PM] [at] [tomorrow], each kind at most once; at least one of them
// unless the text is read as a time of day.
std::optional<Shape> timeOfDayShape(const QList<Token>& tokens, TimeReading reading)
{
    const auto at = std::find_if(tokens.begin(), tokens.end(),
                                 [](const Token& t) { return t.kind == Token::Number || t.kind == Token::Clock; });
    if (at == tokens.end() || (at->kind == Token::Number && at->piece->decimal) ||
        (at->kind == Token::Clock && at->piece->digits.size() > 3))
        return std::nullopt;
    const qsizetype index = at - tokens.begin();
    const Token::Kind before[] = {Token::Tomorrow, Token::At, Token::AmPm};
    const Token::Kind after[] = {Token::AmPm, Token::At, Token::Tomorrow};
    Shape shape;
    shape.kind = TypedTime::Kind::TimeOfDay;
    shape.time = at->piece;
    QList<Token::Kind> seen;
    const auto take = [&](const Token& token) {
        if (seen.contains(token.kind))
            return false;
        seen << token.kind;
        if (token.kind == Token::AmPm)
            shape.amPm = token.value;
        shape.tomorrow = shape.tomorrow || token.kind == Token::Tomorrow;
        return true;
    };
    // Walks outwards from the time, so the order is the order of the lists read from the time.
    qsizetype next = 0;
    for (qsizetype i = index - 1; i >= 0; --i) {
        while (next < 3 && before[2 - next] != tokens.at(i).kind)
            ++next;
        if (next == 3 || !take(tokens.at(i)))
            return std::nullopt;
    }
    next = 0;
    for (qsizetype i = index + 1; i < tokens.size(); ++i) {
        while (next < 3 && after[next] != tokens.at(i).kind)
            ++next;
        if (next == 3 || !take(tokens.at(i)))
            return std::nullopt;
    }
    if (seen.isEmpty() && reading != TimeReading::TimeOfDay)
        return std::nullopt;
    return shape;
}

std::optional<qint64> whole(const QString& digits)
{
    if (digits.isEmpty() || digits.size() > kMaxDigits)
        return std::nullopt;
    return digits.toLongLong();
}

// A fraction's share of factor, rounded to the nearest whole.
std::optional<qint64> fractionOf(const QString& digits, qint64 factor)
{
    if (digits.size() > kMaxDigits)
        return std::nullopt;
    qint64 scale = 1;
    for (qsizetype i = 0; i < digits.size(); ++i)
        scale *= 10;
    return (digits.toLongLong() * factor * 2 + scale) / (2 * scale);
}

std::optional<qint64> lengthSeconds(const Shape& shape)
{
    const Token& first = shape.tokens.front();
    if (first.kind == Token::Number && shape.tokens.size() == 1) {
        const std::optional<qint64> minutes = whole(first.piece->digits.front());
        return minutes ? std::optional(*minutes * 60) : std::nullopt;
    }
    if (first.kind == Token::Clock) {
        const QStringList& fields = first.piece->digits;
        qint64 seconds = 0;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const std::optional<qint64> value = whole(fields.at(i));
            // Every field after the first has two digits and is below 60; the first may be large.
            if (!value || (i > 0 && (fields.at(i).size() != 2 || *value >= 60)))
                return std::nullopt;
            seconds = seconds * 60 + *value;
        }
        return seconds;
    }
    const qint64 factors[] = {3600, 60, 1};
    qint64 seconds = 0;
    int lastUnit = -1;
    for (qsizetype i = 0; i < shape.tokens.size(); i += 2) {
        const Piece& number = *shape.tokens.at(i).piece;
        const int unit = shape.tokens.at(i + 1).value;
        if (unit <= lastUnit || (number.decimal && unit == Seconds))
            return std::nullopt;
        lastUnit = unit;
        const std::optional<qint64> value = whole(number.digits.front());
        const std::optional<qint64> fraction =
            number.decimal ? fractionOf(number.digits.at(1), factors[unit]) : std::optional<qint64>(0);
        if (!value || !fraction)
            return std::nullopt;
        seconds += *value * factors[unit] + *fraction;
    }
    return seconds;
}

std::optional<QTime> clockTime(const Shape& shape)
{
    const QStringList& fields = shape.time->digits;
    if (fields.front().size() > 2)
        return std::nullopt;
    for (qsizetype i = 1; i < fields.size(); ++i)
        if (fields.at(i).size() != 2)
            return std::nullopt;
    int hour = fields.front().toInt();
    const int minute = fields.size() > 1 ? fields.at(1).toInt() : 0;
    const int second = fields.size() > 2 ? fields.at(2).toInt() : 0;
    if (shape.amPm >= 0) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (shape.amPm == Pm ? 12 : 0);
    }
    const QTime time(hour, minute, second);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

// The moment the countdown ends by now's own clock: local time through the wall clock's rules,
// whose gaps and repeated hours it knows; any other clock (UTC, in tests) has neither.
QDateTime momentOf(const QTime& time, bool tomorrow, const QDateTime& now)
{
    if (now.timeSpec() == Qt::LocalTime)
        return tomorrow ? localTimeOn(now.date().addDays(1), time) : nextLocalTime(time, now);
    QDateTime moment = now;
    moment.setDate(now.date().addDays(tomorrow ? 1 : 0));
    moment.setTime(time);
    if (!tomorrow && moment <= now)
        moment = moment.addDays(1);
    return moment;
}

template <typename T> std::optional<T> fail(Problem* problem, const QString& text, const QString& argument = {})
{
    if (problem)
        *problem = Problem{text, argument};
    return std::nullopt;
}

} // namespace

TimeWords TimeWords::english()
{
    TimeWords words;
    for (const WordList& list : wordLists())
        words.*list.words = splitList(list.list);
    return words;
}

TimeWords TimeWords::translated()
{
    TimeWords words = english();
    for (const WordList& list : wordLists()) {
        const QString translation = gnugettext::gettext(list.list);
        if (translation != list.list)
            words.*list.words += splitList(translation);
    }
    return words;
}

TimeTextReader::TimeTextReader(const QLocale& locale, const TimeWords& words) : m_decimal(locale.decimalPoint().front())
{
    // Split at any space: the locale's "a. m." has a no-break space.
    const auto add = [this](int kind, const QString& phrase) {
        QStringList parts;
        for (const QString& part : phrase.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            parts << folded(part);
        if (!parts.isEmpty())
            m_phrases.append({kind, parts});
    };
    for (const WordList& list : wordLists())
        for (const QString& word : words.*list.words)
            add(list.kind, word);
    for (const char* am : {"am", "a.m."})
        add(Am, QLatin1String(am));
    for (const char* pm : {"pm", "p.m."})
        add(Pm, QLatin1String(pm));
    add(Am, locale.amText());
    add(Pm, locale.pmText());
    std::stable_sort(m_phrases.begin(), m_phrases.end(),
                     [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
}

std::optional<TypedTime> TimeTextReader::read(const QString& text, const QDateTime& now, TimeReading reading,
                                              Problem* problem) const
{
    const QList<Word> words = wordsOf(text, m_decimal);
    const qsizetype count = words.size();
    const auto tokens = [&](qsizetype from, qsizetype to) {
        QList<const Piece*> pieces;
        for (qsizetype i = from; i < to; ++i)
            for (const Piece& piece : words.at(i).pieces)
                pieces << &piece;
        return tokensOf(pieces, m_phrases);
    };
    // titleWords[i]: how many of the first i words could be a title's: a quoted phrase, or a word
    // with something in it that is no part of a time.
    QList<qsizetype> titleWords{0};
    for (qsizetype i = 0; i < count; ++i) {
        const QList<Token> own = tokens(i, i + 1);
        const bool titled = words.at(i).quoted ||
                            std::any_of(own.begin(), own.end(), [](const Token& t) { return t.kind == Token::Other; });
        titleWords << titleWords.back() + (titled ? 1 : 0);
    }
    const auto shapeOf = [&](qsizetype from, qsizetype to) -> std::optional<Shape> {
        if (std::any_of(words.begin() + from, words.begin() + to,
                        [](const Word& w) { return w.quoted || w.pieces.size() > kMaxWordPieces; }))
            return std::nullopt;
        const QList<Token> run = tokens(from, to);
        if (reading == TimeReading::Any)
            if (std::optional<Shape> length = lengthShape(run))
                return length;
        return timeOfDayShape(run, reading);
    };
    const auto titled = [&](qsizetype from, qsizetype to) {
        return from == to || titleWords.at(to) > titleWords.at(from);
    };

    std::optional<Shape> shape;
    qsizetype from = 0;
    qsizetype to = 0;
    for (qsizetype length = std::min(count, kMaxTimeWords); length > 0 && !shape; --length) {
        if (titled(0, count - length) && (shape = shapeOf(count - length, count))) {
            from = count - length;
            to = count;
        }
    }
    for (qsizetype length = std::min(count - 1, kMaxTimeWords); length > 0 && !shape; --length) {
        if (titled(length, count) && (shape = shapeOf(0, length))) {
            from = 0;
            to = length;
        }
    }
    if (!shape) {
        if (reading == TimeReading::TimeOfDay)
            return fail<TypedTime>(problem, N_("\"%s\" is not a time of day; write it as 14:30"), text.trimmed());
        return fail<TypedTime>(problem,
                               N_("\"%s\" is not a duration or a time of day; write it as 5, 90s, 1h30m, 5:30, "
                                  "at 14:30 or tea 5m"),
                               text.trimmed());
    }

    const QString timeText = text.mid(words.at(from).begin, words.at(to - 1).end - words.at(from).begin);
    TypedTime result;
    result.kind = shape->kind;
    if (shape->kind == TypedTime::Kind::Length) {
        const std::optional<qint64> seconds = lengthSeconds(*shape);
        if (!seconds)
            return fail<TypedTime>(problem, N_("\"%s\" is not a duration; write it as 5, 90s, 1h30m, 5:30 or 1:30:00"),
                                   timeText);
        if (*seconds == 0)
            return fail<TypedTime>(problem, N_("A countdown lasts at least one second"));
        if (*seconds > kMaxSeconds)
            return fail<TypedTime>(problem, N_("\"%s\" is longer than 99:59:59"), timeText);
        result.seconds = int(*seconds);
    } else {
        const std::optional<QTime> time = clockTime(*shape);
        if (!time)
            return fail<TypedTime>(problem, N_("\"%s\" is not a time of day; write it as 14:30"), timeText);
        result.time = *time;
        result.tomorrow = shape->tomorrow;
        const qint64 ms = now.msecsTo(momentOf(*time, shape->tomorrow, now));
        result.seconds = int(std::clamp<qint64>((ms + 999) / 1000, 1, kMaxSeconds));
    }

    const qsizetype first = from > 0 ? 0 : to;
    const qsizetype last = from > 0 ? from : count;
    if (first < last) {
        const qsizetype begin = words.at(first).begin;
        const qsizetype end = words.at(last - 1).end;
        result.title = last - first == 1 && words.at(first).quoted ? text.mid(begin + 1, end - begin - 2).trimmed()
                                                                   : text.mid(begin, end - begin);
    }
    return result;
}
