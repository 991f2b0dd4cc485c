/*
 * Checks how typed text becomes a time: TimeTextReader gets a text, a clock moment and a
 * TimeReading, and gives a length or a time of day with its title, or a Problem saying why not.
 * The table-driven tests go through reader(), which pairs a locale with a word list; the German
 * list is loaded once from the built catalogue before they run. The last test loads the words of
 * each language folder in the build and tries them one by one. Loading a catalogue changes LANG
 * and the gettext state of the whole process, so wordsOf() resets both before it returns.
 */
#include "common/AppPaths.h"
#include "common/Gettext.h"
#include "common/TimeText.h"

#include <QDir>
#include <QTest>

// Qt Test keeps row values in QVariant, so addColumn and QFETCH need these two types declared as
// metatypes, at file scope and ahead of their first use.
Q_DECLARE_METATYPE(TimeReading)
Q_DECLARE_METATYPE(TypedTime::Kind)

// Typed times read against a fixed clock (Tuesday 10 March 2026, 14:00 UTC: a clock without
// daylight-saving changes, whatever the machine's zone), under a 24-hour locale with a dot (en_GB),
// a 12-hour one (en_US) and a German one with a comma and the German catalogue's words (de_DE).
class TestTimeText : public QObject
{
    Q_OBJECT

    TimeWords german;

    // The seconds of the time-of-day rows are counted from this moment. For 9:00 that is 10 hours
    // to midnight plus 9, so 19 hours; moving the clock means working out those rows again.
    static QDateTime now() { return QDateTime(QDate(2026, 3, 10), QTime(14, 0), Qt::UTC); }

    // The compiled catalogues of the build, one folder per language.
    static QString catalogueFolder() { return qEnvironmentVariable("BREVIMO_BIN_DIR") + QStringLiteral("/"); }

    // The words of language's catalogue, as the program would read them there.
    static TimeWords wordsOf(const QByteArray& language)
    {
        // LANG is set before the gettext state is reset and bound again, so that the lookups in
        // translated() meet the new language and not one left from an earlier call.
        qputenv("LANG", language + ".UTF-8");
        gnugettext::resetForTesting();
        gnugettext::bindtextdomain(QStringLiteral("brevimo"), AppPaths::inFolder(catalogueFolder()).localeFolder());
        gnugettext::textdomain(QStringLiteral("brevimo"));
        const TimeWords words = TimeWords::translated();
        // The words are already held in a value by now, so the binding can be dropped without
        // losing them.
        gnugettext::resetForTesting();
        // Later tests compare English messages, so the process must not stay in the language just
        // loaded.
        qputenv("LANG", "en_GB.UTF-8");
        return words;
    }

    // Only de_DE gets the catalogue's words; another locale name gets the English list, even if it
    // is a different German one. The locale and the words are separate inputs: the decimal comma
    // comes with the first, "Minuten" with the second.
    TimeTextReader reader(const QString& locale) const
    {
        return TimeTextReader(QLocale(locale), locale == QLatin1String("de_DE") ? german : TimeWords::english());
    }

private slots:
    // Qt Test runs this before the other test functions, so german is filled by the time reader()
    // hands it out.
    void initTestCase()
    {
        german = wordsOf("de_DE");
        // A failure here makes Qt Test skip the test functions, so a build folder without the
        // German catalogue shows up as one clear message and not as a string of failed German
        // rows.
        QVERIFY2(german.minutes.contains(QStringLiteral("Minuten")), "the German catalogue has no minutes");
    }

    // The column names and types must match the QFETCH lines of read_givesTime(), as Qt Test pairs
    // them by name at run time.
    void read_givesTime_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<TimeReading>("reading");
        QTest::addColumn<QString>("text");
        QTest::addColumn<TypedTime::Kind>("kind");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QTime>("time"); // a time of day's
        QTest::addColumn<bool>("tomorrow");
        QTest::addColumn<QString>("title");
        // Builds a row for a length. The invalid QTime and the false for tomorrow are expectations
        // too: a length must leave both unset.
        const auto length = [](const char* name, const char* locale, const char* text, int seconds,
                               const char* title = "") {
            // The name goes in through "%s" because addRow takes a printf format. The text is
            // decoded as UTF-8, since some rows hold full-width digits and typographic quotes.
            QTest::addRow("%s", name) << QString::fromLatin1(locale) << TimeReading::Any << QString::fromUtf8(text)
                                      << TypedTime::Kind::Length << seconds << QTime() << false
                                      << QString::fromUtf8(title);
        };
        // Builds a row for a time of day. Here seconds is the wait from 14:00 until that time, and
        // time is the clock time itself.
        const auto at = [](const char* name, const char* locale, TimeReading reading, const char* text, int seconds,
                           QTime time, bool tomorrow, const char* title = "") {
            QTest::addRow("%s", name) << QString::fromLatin1(locale) << reading << QString::fromUtf8(text)
                                      << TypedTime::Kind::TimeOfDay << seconds << time << tomorrow
                                      << QString::fromUtf8(title);
        };
        const TimeReading any = TimeReading::Any;
        const TimeReading ofDay = TimeReading::TimeOfDay;
        const int hour = 3600;

        // The command line's forms of today.
        length("bare number is minutes", "en_GB", "5", 300);
        length("seconds", "en_GB", "90s", 90);
        length("hours and minutes", "en_GB", "1h30m", 5400);
        length("three units", "en_GB", "1h 30m 10s", 5410);
        // Two fields are minutes and seconds, 5 * 60 + 30 = 330; three fields start with hours.
        length("minutes and seconds", "en_GB", "5:30", 330);
        length("hours, minutes, seconds", "en_GB", "1:30:00", 5400);
        // 99 * 3600 + 59 * 60 + 59 = 359999, the largest length accepted. The refused rows start
        // one second above it.
        length("longest", "en_GB", "99:59:59", 359999);
        // Without at, AM/PM or tomorrow a clock time is a length, as 5:30 is.
        length("14:30 alone is a length", "en_GB", "14:30", 870);
        // The 12-hour locale changes nothing: 14 * 60 + 30 = 870 seconds.
        length("14:30 alone, 12-hour locale", "en_US", "14:30", 870);
        // Decimals and unit words.
        length("decimal hours", "en_GB", "1.5h", 5400);
        length("decimal minutes apart", "en_GB", "2.5 min", 150);
        // 1.333 * 3600 = 4798.8, which rounds up to 4799; cutting the fraction off would give
        // 4798.
        length("decimal rounded to the second", "en_GB", "1.333h", 4799);
        length("unit words", "en_GB", "1 hour 5 minutes", 3900);
        length("short words", "en_GB", "2 mins 30 secs", 150);
        length("one second", "en_GB", "1 second", 1);
        length("hrs", "en_GB", "3 hrs", 3 * hour);
        length("number and word together", "en_GB", "5min", 300);
        length("case and a trailing dot", "en_GB", "5 MIN.", 300);
        length("full-width digits", "en_GB", "５：３０", 330);
        length("comma where the locale writes one", "de_DE", "2,5 min", 150);
        // A dot is a decimal sign even where the locale writes a comma. The reverse does not hold:
        // "2,5 min" is refused under en_GB.
        length("dot in a comma locale", "de_DE", "1.5h", 5400);
        length("German words", "de_DE", "1,5 Stunden", 5400);
        length("German minutes", "de_DE", "5 Minuten", 300);
        length("German seconds", "de_DE", "90 Sekunden", 90);
        // The dot after a short word belongs to the word and neither ends the time nor starts a
        // title: 7200 + 600 = 7800 seconds.
        length("German short words with dots", "de_DE", "2 Std. 10 Min.", 2 * hour + 600);
        // English unit words stay valid beside the catalogue's own.
        length("English words in German", "de_DE", "5 minutes", 300);
        // Titles.
        length("title before", "en_GB", "tea 5m", 300, "tea");
        length("title after", "en_GB", "5m tea", 300, "tea");
        length("quoted title", "en_GB", "\"soft eggs\" 6m", 360, "soft eggs");
        length("quoted title after", "en_GB", "6m \"soft eggs\"", 360, "soft eggs");
        length("spaces inside the quotes", "en_GB", "\"  soft eggs \" 6m", 360, "soft eggs");
        // An empty pair of quotes is accepted and counts as no title.
        length("nothing inside the quotes", "en_GB", "\"\" 6m", 360, "");
        length("typographic quotes", "en_GB", "“soft eggs” 6m", 360, "soft eggs");
        length("German quotes and words", "de_DE", "„weiche Eier“ 6 Minuten", 360, "weiche Eier");
        length("title of several words", "en_GB", "soft eggs 6m", 360, "soft eggs");
        // Only the "5m" at the end is the time; 101 stays in the title because the word "Room"
        // stands before it. With no such word, as in "101 5m", the text is refused.
        length("title with a number", "en_GB", "Room 101 5m", 300, "Room 101");
        length("title and a bare number", "en_GB", "tea 5", 300, "tea");
        // The time takes in as many words as still form one. Stopping at "30m" would give 1800
        // seconds and the title "tea 1h".
        length("the longest time at the end", "en_GB", "tea 1h 30m", 5400, "tea");
        // Quotes are removed only when they enclose the whole title; here they enclose its first
        // word alone.
        length("a quote inside a title stays", "en_GB", "\"tea\" for two 5m", 300, "\"tea\" for two");
        length("spaces around", "en_GB", "  tea   5m  ", 300, "tea");
        length("German title", "de_DE", "Tee 3 Min", 180, "Tee");
        // Without the catalogue a word of another language is a word of the title.
        length("German word in English", "en_GB", "5 Minuten", 300, "Minuten");

        // Times of day, from 14:00.
        at("at", "en_GB", any, "at 14:30", 1800, QTime(14, 30), false);
        at("at, with seconds", "en_GB", any, "at 14:30:15", 1815, QTime(14, 30, 15), false);
        at("at a bare hour", "en_GB", any, "at 9", 19 * hour, QTime(9, 0), false);
        // 13:00 has passed, so the next one is 23 hours away. The tomorrow flag stays false, as it
        // records that the word was typed and not that the time falls on the next day.
        at("earlier today: tomorrow's", "en_GB", any, "at 13:00", 23 * hour, QTime(13, 0), false);
        // The moment must lie after now: a time equal to the clock's gives a full day and never a
        // wait of zero.
        at("now: tomorrow's", "en_GB", any, "at 14:00", 24 * hour, QTime(14, 0), false);
        at("pm", "en_GB", any, "2:30 pm", 1800, QTime(14, 30), false);
        at("pm on a bare hour", "en_GB", any, "3 pm", hour, QTime(15, 0), false);
        at("am together", "en_GB", any, "9am", 19 * hour, QTime(9, 0), false);
        // 12 am is hour 0, ten hours after 14:00. Adding nothing to the 12 would make it noon.
        at("12 am is midnight", "en_GB", any, "12 am", 10 * hour, QTime(0, 0), false);
        // 12:15 pm has passed at 14:00, so the wait is 22 hours and 15 minutes, or 22 * 3600 + 900
        // seconds.
        at("12 pm is noon", "en_GB", any, "12:15 pm", 22 * hour + 900, QTime(12, 15), false);
        at("p.m.", "en_GB", any, "7:15 p.m.", 5 * hour + 900, QTime(19, 15), false);
        at("the locale's PM", "en_US", any, "2:30 PM", 1800, QTime(14, 30), false);
        // An hour without AM/PM is on the 24-hour clock, in a 12-hour locale too.
        at("at 2:30, 12-hour locale", "en_US", any, "at 2:30", 12 * hour + 1800, QTime(2, 30), false);
        at("tomorrow", "en_GB", any, "tomorrow 9:00", 19 * hour, QTime(9, 0), true);
        // The word forces the next date: 15:00 today is one hour ahead, but the answer is 24 + 1
        // hours.
        at("tomorrow, though today's is ahead", "en_GB", any, "tomorrow 15:00", 25 * hour, QTime(15, 0), true);
        at("tomorrow at with am", "en_GB", any, "tomorrow at 7:15 am", 17 * hour + 900, QTime(7, 15), true);
        at("tomorrow last", "en_GB", any, "9:00 tomorrow", 19 * hour, QTime(9, 0), true);
        at("at, pm and tomorrow after", "en_GB", any, "at 3 pm tomorrow", 25 * hour, QTime(15, 0), true);
        at("title before a time of day", "en_GB", any, "meeting at 15:00", hour, QTime(15, 0), false, "meeting");
        at("title after a time of day", "en_GB", any, "at 15:00 meeting", hour, QTime(15, 0), false, "meeting");
        at("title of words with pm", "en_GB", any, "call mom at 3 pm", hour, QTime(15, 0), false, "call mom");
        at("German at", "de_DE", any, "um 14:30", 1800, QTime(14, 30), false);
        at("German tomorrow", "de_DE", any, "morgen 9:00", 19 * hour, QTime(9, 0), true);
        at("German tomorrow at", "de_DE", any, "morgen um 7:15", 17 * hour + 900, QTime(7, 15), true);
        // Read as a time of day (--until), the words are not needed.
        at("until 14:30", "en_GB", ofDay, "14:30", 1800, QTime(14, 30), false);
        at("until a bare hour", "en_GB", ofDay, "9", 19 * hour, QTime(9, 0), false);
        at("until pm", "en_GB", ofDay, "2:30 pm", 1800, QTime(14, 30), false);
        at("until tomorrow", "en_GB", ofDay, "tomorrow 9:00", 19 * hour, QTime(9, 0), true);
        at("until, with a title", "en_GB", ofDay, "standup 9:30", 19 * hour + 1800, QTime(9, 30), false, "standup");
    }
    void read_givesTime()
    {
        QFETCH(QString, locale);
        QFETCH(TimeReading, reading);
        QFETCH(QString, text);
        QFETCH(TypedTime::Kind, kind);
        QFETCH(int, seconds);
        QFETCH(QTime, time);
        QFETCH(bool, tomorrow);
        QFETCH(QString, title);
        Problem problem;
        const std::optional<TypedTime> typed = reader(locale).read(text, now(), reading, &problem);
        // This check must come before the fields are read: it leaves the function when there is no
        // value, and prints the reader's reason.
        QVERIFY2(typed.has_value(), qPrintable(problem.message()));
        QCOMPARE(typed->kind, kind);
        QCOMPARE(typed->seconds, seconds);
        QCOMPARE(typed->time, time);
        QCOMPARE(typed->tomorrow, tomorrow);
        QCOMPARE(typed->title, title);
    }

    // The message column holds a fragment that the refusal must contain, so the wording around it
    // can change without touching the rows.
    void read_refusesWithReason_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<TimeReading>("reading");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const auto row = [](const char* name, const char* locale, TimeReading reading, const char* text,
                            const char* message) {
            QTest::addRow("%s", name) << QString::fromLatin1(locale) << reading << QString::fromUtf8(text)
                                      << QString::fromUtf8(message);
        };
        const TimeReading any = TimeReading::Any;
        // The general refusal, for a text in which no time is found. Rows that quote a part expect
        // the narrower message, which names only the piece that looked like a time: "tea 5:3" is
        // refused for "5:3", without the title.
        const char* noTime = "is not a duration or a time of day";
        row("empty", "en_GB", any, "", noTime);
        row("a title alone", "en_GB", any, "tea", "\"tea\" is not a duration or a time of day");
        row("unknown unit", "en_GB", any, "5x", noTime);
        // A bare number means minutes only when it is whole; a decimal needs a unit.
        row("a bare decimal", "en_GB", any, "1.5", noTime);
        row("a comma where the locale writes none", "en_GB", any, "2,5 min", noTime);
        // Quotes mark a title whatever stands inside them, so this text has a title and no time.
        row("a quoted time is a title", "en_GB", any, "\"5m\"", noTime);
        // A title needs a word that is no part of a time: these are not split.
        row("hour and a bare number", "en_GB", any, "1h 30", noTime);
        row("two numbers", "en_GB", any, "5 5", noTime);
        row("number before a length", "en_GB", any, "101 5m", noTime);
        row("tomorrow twice", "en_GB", any, "tomorrow tomorrow 9:00", noTime);
        row("at without a time", "en_GB", any, "at 5m", noTime);
        // The seconds field runs from 00 to 59 and is not carried over into the minutes.
        row("seconds field of 60", "en_GB", any, "5:60", "\"5:60\" is not a duration");
        row("one-digit seconds, with a title", "en_GB", any, "tea 5:3", "\"5:3\" is not a duration");
        row("units out of order", "en_GB", any, "30m1h", "\"30m1h\" is not a duration");
        row("decimal seconds", "en_GB", any, "1.5s", "\"1.5s\" is not a duration");
        row("no such hour", "en_GB", any, "at 25:00", "\"at 25:00\" is not a time of day");
        row("no such minute, with a title", "en_GB", any, "tea at 14:60", "\"at 14:60\" is not a time of day");
        // With am or pm the hour must be 1 to 12, so 13 and 0 are refused and not converted.
        row("13 pm", "en_GB", any, "13 pm", "\"13 pm\" is not a time of day");
        row("0 am", "en_GB", any, "0 am", "\"0 am\" is not a time of day");
        row("zero", "en_GB", any, "0", "at least one second");
        row("zero in units", "en_GB", any, "0h 0m", "at least one second");
        // 0.001 * 60 = 0.06 seconds, which rounds to 0. The minimum of one second applies to the
        // rounded value.
        row("rounds to zero", "en_GB", any, "0.001 min", "at least one second");
        row("past the longest", "en_GB", any, "100h", "\"100h\" is longer than 99:59:59");
        // 6000 minutes are 360000 seconds, one more than the longest length.
        row("past the longest, with a title", "en_GB", any, "tea 6000", "\"6000\" is longer than 99:59:59");
        // 99.9999 * 3600 = 359999.64, which rounds to 360000. The upper limit too applies after
        // rounding.
        row("past the longest in decimals", "de_DE", any, "99,9999 Std", "longer than 99:59:59");
        // The number has 20 digits and does not fit in 64 bits. It must be refused, not wrapped
        // round into a length that looks valid.
        row("too many digits", "en_GB", any, "99999999999999999999 min", "is not a duration");
        // When a time of day is asked for, a valid length is refused and not quietly started.
        row("until a length", "en_GB", TimeReading::TimeOfDay, "5m", "\"5m\" is not a time of day");
        row("until no such hour", "en_GB", TimeReading::TimeOfDay, "25:00", "\"25:00\" is not a time of day");
        row("until nothing", "en_GB", TimeReading::TimeOfDay, "", "is not a time of day");
    }
    void read_refusesWithReason()
    {
        QFETCH(QString, locale);
        QFETCH(TimeReading, reading);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Problem problem;
        QVERIFY(!reader(locale).read(text, now(), reading, &problem).has_value());
        // The whole message is printed on failure, as the row holds only part of it.
        QVERIFY2(problem.message().contains(message), qPrintable(problem.message()));
    }

    // Only the words of a time are looked at, and each quote is looked for once: a long title costs
    // no more than its length.
    void read_longTitle_keepsItWhole_data()
    {
        QTest::addColumn<QString>("title");
        // 20000 words make a title of 79999 characters once the last space is trimmed.
        QTest::addRow("many words") << QStringLiteral("tea ").repeated(20000).trimmed();
        // Opening quotes with no closing one: a search for the partner that started again at each
        // of them would cost the square of the length.
        QTest::addRow("quotes never closed") << QStringLiteral("\u201E ").repeated(20000).trimmed();
        // Digits and letters change places 40000 characters long with no space, so the whole run
        // is one word and would split into very many number and unit pieces.
        QTest::addRow("one word of many pieces") << QStringLiteral("1a").repeated(20000);
    }
    void read_longTitle_keepsItWhole()
    {
        QFETCH(QString, title);
        // Called without a reading or a Problem: both have defaults, and the default reading takes
        // a length.
        const std::optional<TypedTime> typed =
            reader(QStringLiteral("en_GB")).read(title + QStringLiteral(" 5m"), now());
        QVERIFY(typed.has_value());
        QCOMPARE(typed->title, title);
        QCOMPARE(typed->seconds, 300);
    }

    // Every catalogue's words read as what they stand for, and no word stands for two things.
    void catalogues_wordsReadAsTheirUnit_data()
    {
        // One row for each folder under locale, so a new language is tested as soon as its
        // catalogue is built.
        QTest::addColumn<QByteArray>("language");
        const QStringList languages =
            QDir(catalogueFolder() + QStringLiteral("locale")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Without this check a wrong folder would give an empty list, and so no rows to fail.
        QVERIFY2(languages.contains(QStringLiteral("de")), qPrintable(catalogueFolder()));
        for (const QString& language : languages)
            QTest::addRow("%s", qPrintable(language)) << language.toLatin1();
    }
    void catalogues_wordsReadAsTheirUnit()
    {
        QFETCH(QByteArray, language);
        const TimeWords words = wordsOf(language);
        const QLocale locale{QString::fromLatin1(language)};
        // Built directly and not through reader(), which would give any language but de_DE the
        // English words.
        const TimeTextReader reader(locale, words);
        QHash<QString, QString> kinds; // each word, compared as words are, and what it stands for
        // Tries the words of one kind, putting each in place of %1 in pattern. kinds is shared by
        // the calls below, so a word is compared with those of all the kinds checked before it. A
        // failed check leaves only this lambda, and the kinds after it are still tried.
        const auto check = [&](const QStringList& list, const char* kind, const QString& pattern, int seconds,
                               bool tomorrow) {
            QVERIFY2(!list.isEmpty(), kind);
            for (const QString& word : list) {
                // "Min." and "min" must count as one word, so case is folded and one trailing dot
                // is dropped.
                QString key = word.toCaseFolded();
                if (key.endsWith(QLatin1Char('.')))
                    key.chop(1);
                // For a new word value() returns the fallback, which is kind itself, so the check
                // passes. A word listed twice under one kind passes too; only a second meaning
                // fails.
                QVERIFY2(kinds.value(key, QLatin1String(kind)) == QLatin1String(kind),
                         qPrintable(word + QStringLiteral(" is both ") + kinds.value(key) + QStringLiteral(" and ") +
                                    QLatin1String(kind)));
                kinds.insert(key, QLatin1String(kind));
                Problem problem;
                const std::optional<TypedTime> typed =
                    reader.read(pattern.arg(word), now(), TimeReading::Any, &problem);
                QVERIFY2(typed.has_value(), qPrintable(pattern.arg(word) + QStringLiteral(": ") + problem.message()));
                QCOMPARE(typed->seconds, seconds);
                QCOMPARE(typed->tomorrow, tomorrow);
                // The seconds alone would not prove that the word was understood: an unknown word
                // after "2" leaves a bare number, also 120 seconds, with the word as its title.
                QVERIFY2(typed->title.isEmpty(), qPrintable(pattern.arg(word)));
            }
        };
        check(words.seconds, "seconds", QStringLiteral("2 %1"), 2, false);
        check(words.minutes, "minutes", QStringLiteral("2 %1"), 120, false);
        check(words.hours, "hours", QStringLiteral("2 %1"), 7200, false);
        // If the word for at were not known, 14:30 would be a length of 870 seconds and not a wait
        // of 1800.
        check(words.at, "at", QStringLiteral("%1 14:30"), 1800, false);
        // 9:00 is 19 hours away with or without the word, so here it is the tomorrow flag that
        // shows it was read.
        check(words.tomorrow, "tomorrow", QStringLiteral("%1 9:00"), 19 * 3600, true);
        // The locale's own text and the plain English one must both work. They may be the same
        // word, which the check allows within one kind.
        check({locale.amText(), QStringLiteral("am")}, "am", QStringLiteral("9 %1"), 19 * 3600, false);
        check({locale.pmText(), QStringLiteral("pm")}, "pm", QStringLiteral("3 %1"), 3600, false);
    }
};

// Runs the tests under a QCoreApplication, with no display needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestTimeText)
#include "TestTimeText.moc"
