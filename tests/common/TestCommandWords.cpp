/*
 * Table-driven tests of how a command line becomes a list of words and how a title is then placed
 * in them. The valid rows check quoting, escapes and text a shell would expand, the failing rows
 * check which problem is reported, and the last table runs split() and withTitle() one after the
 * other. A result either has words and no problem, or a problem and no words.
 */
#include "common/CommandWords.h"

#include <QSet>
#include <QTest>

using commandwords::Problem;

// The command of an alarm split into words as a shell would, without anything else of the shell,
// and the caption put into the words afterwards.
class TestCommandWords : public QObject
{
    Q_OBJECT

private slots:
    void split_wordsAsAShellSplitsThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::addRow("blanks") << "  notify-send\t Brevimo \n done  " << QStringList{"notify-send", "Brevimo", "done"};
        QTest::addRow("single quotes") << "play 'my alarm.wav' now" << QStringList{"play", "my alarm.wav", "now"};
        // Nothing is an escape between single quotes, so the backslash in 'c\' does not keep the
        // quote from closing.
        QTest::addRow("single quotes keep backslashes")
            << R"(echo 'a\b' 'c\' d)" << QStringList{"echo", R"(a\b)", R"(c\)", "d"};
        // The four characters a backslash escapes inside double quotes: the quote, the backslash,
        // the dollar sign and the backtick. The backslash itself is dropped.
        QTest::addRow("double-quote escapes")
            << "echo \"a \\\" \\\\ \\$ \\` b\"" << QStringList{"echo", "a \" \\ $ ` b"};
        // Before n, t or a single quote the backslash is ordinary text and is kept, so \n stays
        // two characters and does not become a line break.
        QTest::addRow("other backslashes in double quotes stay")
            << "printf \"a\\n\\tb\\'\"" << QStringList{"printf", R"(a\n\tb\')"};
        QTest::addRow("quotes of one kind inside the other")
            << "say \"it's\" 'a \"b\"'" << QStringList{"say", "it's", "a \"b\""};
        // Only a blank outside quotes ends a word: a, 'b c', "d e" and f touch each other and give
        // the one word "ab cd ef".
        QTest::addRow("quoted parts join their word") << "x a'b c'\"d e\"f" << QStringList{"x", "ab cd ef"};
        // A pair of quotes starts a word even with nothing in it, so an empty argument is not
        // lost.
        QTest::addRow("empty quotes are empty words") << "prog '' \"\" x" << QStringList{"prog", "", "", "x"};
        QTest::addRow("backslash outside quotes")
            << "prog a\\ b c\\\"d e\\\\f \\'g" << QStringList{"prog", "a b", "c\"d", R"(e\f)", "'g"};
        // Backslash and line break vanish together outside quotes and in double quotes, so a and b
        // join to "ab". In single quotes both stay, and the pair standing alone between blanks
        // makes no word.
        QTest::addRow("continued lines") << "prog a\\\nb \"c\\\nd\" 'e\\\nf' \\\n g"
                                         << QStringList{"prog", "ab", "cd", "e\\\nf", "g"};
        QTest::addRow("no expansion") << "echo $HOME \"$HOME\" ~ ~/x *.wav [ab] $(date) `date`"
                                      << QStringList{"echo",  "$HOME", "$HOME",   "~",     "~/x",
                                                     "*.wav", "[ab]",  "$(date)", "`date`"};
        // Operators do not even separate words: a;b|c&d>e<f has no blank and stays whole, and #h
        // starts no comment.
        QTest::addRow("no operators") << "echo a;b|c&d>e<f (g) #h" << QStringList{"echo", "a;b|c&d>e<f", "(g)", "#h"};
        QTest::addRow("beyond ASCII") << QString::fromUtf8("paplay \"Grüße.wav\" 時間")
                                      << QStringList{"paplay", QString::fromUtf8("Grüße.wav"),
                                                     QString::fromUtf8("時間")};
        // The no-break space and the carriage return do not separate words, so this is one word of
        // five characters.
        QTest::addRow("other white space is text")
            << QString::fromUtf8("a\u00a0b\rc") << QStringList{QString::fromUtf8("a\u00a0b\rc")};
    }
    void split_wordsAsAShellSplitsThem()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        const commandwords::Split split = commandwords::split(text);
        QCOMPARE(split.problem, Problem::None);
        QCOMPARE(split.words, words);
    }

    void split_problem_noWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Problem>("problem");
        QTest::addRow("empty") << "" << Problem::Empty;
        QTest::addRow("blanks only") << " \t\n " << Problem::Empty;
        // The backslash has a line break after it, so the pair is removed and the text counts as
        // empty, not as ending in a backslash.
        QTest::addRow("a continued line only") << "\\\n" << Problem::Empty;
        // The first word is the program, so an empty one is a problem although --flag follows. An
        // empty word further on is allowed.
        QTest::addRow("empty program") << "'' --flag" << Problem::Empty;
        QTest::addRow("empty program, double quotes") << "\"\"" << Problem::Empty;
        QTest::addRow("single quote") << "play 'alarm.wav" << Problem::UnclosedQuote;
        QTest::addRow("double quote") << "play \"alarm.wav" << Problem::UnclosedQuote;
        // The last quote is escaped and belongs to the word, which leaves the first one open.
        QTest::addRow("escaped closing quote") << "play \"alarm.wav\\\"" << Problem::UnclosedQuote;
        QTest::addRow("quotes of two kinds") << "play 'alarm.wav\"" << Problem::UnclosedQuote;
        // The open quote is reported, not the backslash at the end, which is plain text in single
        // quotes.
        QTest::addRow("backslash inside an open quote") << "play 'alarm \\" << Problem::UnclosedQuote;
        QTest::addRow("trailing backslash") << "play alarm.wav \\" << Problem::TrailingBackslash;
        QTest::addRow("trailing backslash after a word") << "play\\" << Problem::TrailingBackslash;
    }
    void split_problem_noWords()
    {
        QFETCH(QString, text);
        QFETCH(Problem, problem);
        const commandwords::Split split = commandwords::split(text);
        QCOMPARE(split.problem, problem);
        QVERIFY(split.words.isEmpty());
        QVERIFY(!commandwords::problemText(problem).isEmpty());
    }

    void problemText_onePerProblem()
    {
        QVERIFY(commandwords::problemText(Problem::None).isEmpty());
        // A set keeps equal texts once, so a size of 3 means that no two problems share a message.
        const QSet<QString> texts = {commandwords::problemText(Problem::Empty),
                                     commandwords::problemText(Problem::UnclosedQuote),
                                     commandwords::problemText(Problem::TrailingBackslash)};
        QCOMPARE(texts.size(), 3);
    }

    void withTitle_replacedInsideEachWord_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("words");
        QTest::addRow("plain") << "notify-send {title}"
                               << "Tea" << QStringList{"notify-send", "Tea"};
        // The title's own quotes, blanks and semicolon split nothing, because it arrives after the
        // splitting.
        QTest::addRow("blanks and quotes stay in one word")
            << "notify-send \"Over: {title}!\""
            << "Tea \"green\"; rm -rf ~ 'x'" << QStringList{"notify-send", "Over: Tea \"green\"; rm -rf ~ 'x'!"};
        QTest::addRow("in single quotes too") << "echo '{title}'"
                                              << "a b" << QStringList{"echo", "a b"};
        QTest::addRow("twice in a word") << "echo {title}-{title}"
                                         << "x" << QStringList{"echo", "x-x"};
        // The inserted title is not searched again; replacing until no placeholder was left would
        // never end here.
        QTest::addRow("a title that names itself") << "echo <{title}>"
                                                   << "{title}" << QStringList{"echo", "<{title}>"};
        // The word becomes empty but keeps its place, so "end" is still the third word.
        QTest::addRow("empty title keeps the word") << "echo {title} end"
                                                    << "" << QStringList{"echo", "", "end"};
        // Only the exact text {title} is replaced: case counts, and so does the closing brace.
        QTest::addRow("other braces stay") << "echo {Title} {title {}"
                                           << "x" << QStringList{"echo", "{Title}", "{title", "{}"};
        QTest::addRow("the program's word too") << "{title}.sh"
                                                << "a b" << QStringList{"a b.sh"};
    }
    void withTitle_replacedInsideEachWord()
    {
        QFETCH(QString, command);
        QFETCH(QString, title);
        QFETCH(QStringList, words);
        // The command is split with its placeholder still in it; putting the title in first would
        // let its blanks and quotes change the words.
        const commandwords::Split split = commandwords::split(command);
        QCOMPARE(split.problem, Problem::None);
        QCOMPARE(commandwords::withTitle(split.words, title), words);
    }
};

QTEST_GUILESS_MAIN(TestCommandWords)
#include "TestCommandWords.moc"
