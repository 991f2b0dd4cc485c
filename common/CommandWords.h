#pragma once

#include <QString>
#include <QStringList>

// The command that runs at expiry is a program and its arguments written as one line, split into
// words as a POSIX shell splits them, and then run directly, never through a shell:
//
//   - blanks (spaces, tabs, newlines) outside quotes separate the words;
//   - '...' keeps everything inside as it is, backslashes included; there is no way to write a ' in it;
//   - "..." keeps everything inside as it is but for a backslash before $ ` " \ or a newline, which
//     leaves that character alone (a backslash and a newline together vanish, as in a shell);
//   - outside quotes a backslash keeps the next character as it is (a backslash and a newline vanish);
//   - quotes that touch other text join it into one word (a'b c'"d" is the word "ab cd"), and an empty
//     pair makes an empty word.
//
// Nothing else of the shell applies: no $variables, no `commands` or $(commands), no ~ for the home
// folder, no * ? [ patterns, no operators (; | & < > ( ) and # are plain characters of the word
// they are in). Such characters reach the program as written.
namespace commandwords {

enum class Problem {
    None,
    Empty,             // no words, or an empty first word: no program to run
    UnclosedQuote,     // a ' or " without its closing one
    TrailingBackslash, // a backslash with nothing after it
};

struct Split
{
    QStringList words; // empty unless problem is None
    Problem problem = Problem::None;
};

// Splits text as described above. Pure: the same text always gives the same result.
Split split(const QString& text);

// Each word with every "{title}" in it replaced by title, in one pass (a title that itself holds
// "{title}" stays as it is). Done after splitting, so that a title with blanks or quotes stays part
// of the one word it was written in. A "{title}" inside quotes is replaced as well.
QStringList withTitle(const QStringList& words, const QString& title);

// What is wrong with a command, in the user's language, for the options dialog; empty for None.
QString problemText(Problem problem);

} // namespace commandwords
