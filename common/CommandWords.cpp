/*
 * Turns a one-line command into a word list in a single pass over its characters. split() stops at
 * the first problem and then returns no words; withTitle() fills the title into words already
 * split, and problemText() puts a problem into the user's language. No function keeps anything
 * between calls.
 */
#include "common/CommandWords.h"

#include "common/Gettext.h"

namespace commandwords {

Split split(const QString& text)
{
    QStringList words;
    QString word;
    // A word may be empty ('' or ""), so whether one has begun is kept apart from its text.
    bool inWord = false;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\')) {
            if (i + 1 == size)
                return {{}, Problem::TrailingBackslash};
            const QChar next = text.at(++i);
            // inWord stays as it was: a, backslash, newline, b gives the word ab, while a
            // continued line alone begins no word.
            if (next == QLatin1Char('\n'))
                continue; // a continued line: neither a character nor a blank
            word += next;
            inWord = true;
        } else if (c == QLatin1Char('\'')) {
            // For '' the closing quote is at i + 1 and no text is added, but inWord still makes it
            // a word.
            const qsizetype close = text.indexOf(QLatin1Char('\''), i + 1);
            if (close < 0)
                return {{}, Problem::UnclosedQuote};
            word += QStringView(text).sliced(i + 1, close - i - 1);
            inWord = true;
            // The loop's own ++i then steps past the closing quote.
            i = close;
        } else if (c == QLatin1Char('"')) {
            inWord = true;
            for (++i;; ++i) {
                if (i == size)
                    return {{}, Problem::UnclosedQuote};
                const QChar inside = text.at(i);
                if (inside == QLatin1Char('"'))
                    break;
                // Before any other character the backslash itself is kept. As the last character
                // of the text it is added too, and the next turn reports the unclosed quote.
                if (inside == QLatin1Char('\\') && i + 1 < size) {
                    const QChar next = text.at(i + 1);
                    if (next == QLatin1Char('\n')) {
                        ++i;
                        continue;
                    }
                    if (next == QLatin1Char('$') || next == QLatin1Char('`') || next == QLatin1Char('"') ||
                        next == QLatin1Char('\\')) {
                        word += next;
                        ++i;
                        continue;
                    }
                }
                word += inside;
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.append(word);
    // Only the first word must have text: ls '' passes as two words, '' ls is refused.
    if (words.isEmpty() || words.first().isEmpty())
        return {{}, Problem::Empty};
    return {words, Problem::None};
}

QStringList withTitle(const QStringList& words, const QString& title)
{
    QStringList out = words;
    for (QString& word : out)
        word.replace(QLatin1String("{title}"), title);
    return out;
}

QString problemText(Problem problem)
{
    switch (problem) {
    case Problem::None:
        break;
    case Problem::Empty:
        return gnugettext::gettext("The command names no program.");
    case Problem::UnclosedQuote:
        return gnugettext::gettext("A quotation mark in the command is not closed.");
    case Problem::TrailingBackslash:
        return gnugettext::gettext("The command ends with a backslash.");
    }
    return QString();
}

} // namespace commandwords
