/*
 * Checks the .mo reader on its own, then the same samples through the gnugettext functions that
 * pick a catalogue by language. The reader tests hand bytes from readMo() straight to a MoCatalog.
 * The lookup tests share one temporary folder and keep one order: fill locale/ with install(), set
 * LANG, call textdomain(), then ask for texts. init() and cleanup() run around every test and data
 * row, because the domain binding and LANG belong to the whole process and would otherwise carry
 * over.
 */
#include "common/AppPaths.h"
#include "common/Gettext.h"
#include "common/MoCatalog.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

// The catalogue reader, the language rule and the catalogue lookup, on catalogues compiled by msgfmt.
class TestGettext : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    static QByteArray readMo(const char* name)
    {
        QFile file(QStringLiteral(BREVIMO_TEST_MO_DIR "/") + QLatin1String(name));
        // QVERIFY returns without a value, so it cannot stand in a function that returns bytes;
        // qFatal ends the run instead.
        if (!file.open(QIODevice::ReadOnly))
            qFatal("missing %s", name);
        return file.readAll();
    }
    // Puts a sample catalogue at locale/<folder>/LC_MESSAGES/<domain>.mo in the temporary program folder.
    void install(const QString& folder, const QString& domain, const char* sample = "sample-le.mo")
    {
        const QString path = dir.path() + QStringLiteral("/locale/") + folder + QStringLiteral("/LC_MESSAGES/");
        // Opening a file for writing does not create its folders, so the whole path has to exist
        // first.
        QDir().mkpath(path);
        QFile file(path + domain + QStringLiteral(".mo"));
        // A failure here is recorded for the running test but leaves only install(); the calling
        // test goes on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(readMo(sample));
    }

private slots:
    void init()
    {
        // Drops the state of the row before, then binds the domain to the folder install() writes
        // into. Without the reset, a catalogue found by an earlier row could answer for this one.
        gnugettext::resetForTesting();
        gnugettext::bindtextdomain(QStringLiteral("brevimo"), AppPaths::inFolder(dir.path()).localeFolder());
    }
    void cleanup() { qputenv("LANG", "de_DE.UTF-8"); }

    void reader_bothByteOrders()
    {
        for (const char* name : {"sample-le.mo", "sample-be.mo"}) {
            MoCatalog catalog;
            QVERIFY2(catalog.load(readMo(name)), name);
            QCOMPARE(catalog.translate("Warning"), QStringLiteral("Warnung"));
            // The key is not ASCII, so it is matched as the UTF-8 bytes of this source file.
            QCOMPARE(catalog.translate("Grüße"), QStringLiteral("Größe"));
            QCOMPARE(catalog.translate("one task"), QStringLiteral("eine Aufgabe"));
            // A missing text is null and not the key itself; falling back to the key is left to
            // gettext(). The empty key is the header entry of a .mo file, and it must not come
            // back as a translation.
            QVERIFY(catalog.translate("Untranslated").isNull());
            QVERIFY(catalog.translate("").isNull());
        }
    }

    void reader_countedTexts_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("expected");
        QTest::addRow("two forms, 1") << "sample-le.mo" << qint64(1) << "eine Aufgabe";
        QTest::addRow("two forms, 0") << "sample-le.mo" << qint64(0) << "%d Aufgaben";
        QTest::addRow("two forms, 2, big-endian") << "sample-be.mo" << qint64(2) << "%d Aufgaben";
        QTest::addRow("three forms, 1") << "plural-pl.mo" << qint64(1) << "%s minutnik jest otwarty";
        // 22 ends in 2 and is no teen, so it takes the second form. 112 ends in 2 as well, but 112
        // % 100 = 12 is a teen and takes the third.
        QTest::addRow("three forms, 22") << "plural-pl.mo" << qint64(22) << "%s minutniki są otwarte";
        QTest::addRow("three forms, 5") << "plural-pl.mo" << qint64(5) << "%s minutników jest otwartych";
        QTest::addRow("three forms, 112") << "plural-pl.mo" << qint64(112) << "%s minutników jest otwartych";
        // The rule does not parse: the English one picks from the same forms.
        QTest::addRow("broken rule, 1") << "plural-broken.mo" << qint64(1) << "%s minutnik jest otwarty";
        // The English rule gives index 1 for 5, hence the second of the three Polish forms; the
        // third is out of its reach.
        QTest::addRow("broken rule, 5") << "plural-broken.mo" << qint64(5) << "%s minutniki są otwarte";
    }
    void reader_countedTexts()
    {
        QFETCH(QString, sample);
        QFETCH(qint64, n);
        QFETCH(QString, expected);
        MoCatalog catalog;
        QVERIFY(catalog.load(readMo(qPrintable(sample))));
        const QByteArray msgid = sample.startsWith(QLatin1String("sample")) ? "one task" : "%s timer is open";
        QCOMPARE(catalog.translatePlural(msgid, n), expected);
        // Looked up by the singular alone, a counted text gives its first form.
        QCOMPARE(catalog.translate(msgid), catalog.translatePlural(msgid, 1));
        QVERIFY(catalog.translatePlural("Warning", n).isNull()); // not a counted text
        QVERIFY(catalog.translatePlural("Untranslated", n).isNull());
    }

    void reader_brokenData_holdsNothing_data()
    {
        QTest::addColumn<QByteArray>("data");
        const QByteArray good = readMo("sample-le.mo");
        QByteArray badOffsets = good;
        // Byte 13 is the second lowest of the little-endian word at 12, the offset of the
        // originals' table. With 0x7f there the offset is at least 0x7f00 = 32512.
        badOffsets[13] = char(0x7f); // the table of originals far past the end
        // The last translation one byte longer than what is left of the file.
        auto word = [&good](quint32 at) { return qFromLittleEndian<quint32>(good.constData() + at); };
        // The word at 8 is the number of strings and the word at 16 the offset of the
        // translations' table, with 8 bytes an entry. With 5 strings and a table at 68, the last
        // entry is at 68 + 4 * 8 = 100.
        const quint32 entry = word(16) + (word(8) - 1) * 8; // its length, then its offset
        QByteArray badString = good;
        // In a file of 300 bytes with the last string at 290, 10 bytes are left and the length
        // written is 11. Only this length changes, so the tables themselves stay within the file.
        qToLittleEndian<quint32>(quint32(good.size()) - word(entry + 4) + 1, badString.data() + entry);
        QTest::addRow("empty") << QByteArray();
        QTest::addRow("truncated") << good.left(good.size() / 2);
        // 28 bytes are the seven words of the header: magic number and counts are right, but both
        // tables lie past the end.
        QTest::addRow("header only") << good.left(28);
        // One byte repeated cannot match the magic number in either byte order.
        QTest::addRow("random") << QByteArray(4096, char(0x95));
        QTest::addRow("table beyond end") << badOffsets;
        QTest::addRow("string beyond end") << badString;
    }
    void reader_brokenData_holdsNothing()
    {
        QFETCH(QByteArray, data);
        MoCatalog catalog;
        QVERIFY(!catalog.load(data));
        // A refused file must leave nothing behind, not even the strings that came before the
        // broken one.
        QVERIFY(catalog.isEmpty());
    }

    void language_fromLang_dropsEncoding_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("language");
        QTest::addRow("with encoding") << QByteArray("de_DE.UTF-8") << "de_DE";
        QTest::addRow("plain") << QByteArray("de_AT") << "de_AT";
        // The cut is at the dot, so the modifier goes together with the encoding.
        QTest::addRow("modifier after encoding") << QByteArray("de_DE.UTF-8@euro") << "de_DE";
    }
    void language_fromLang_dropsEncoding()
    {
        QFETCH(QByteArray, lang);
        QFETCH(QString, language);
        qputenv("LANG", lang);
        QCOMPARE(gnugettext::language(), language);
    }

    // A row installs one folder at most, so its result shows which folder names a LANG value
    // reaches: de_AT.UTF-8 finds "de", fr_FR.UTF-8 does not.
    void lookup_fullLanguageFirst_thenTwoLetters_elseUntranslated_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("installedAs");
        QTest::addColumn<QString>("expected");
        QTest::addRow("full name") << QByteArray("de_CH.UTF-8") << "de_CH"
                                   << "Warnung";
        QTest::addRow("two letters") << QByteArray("de_AT.UTF-8") << "de"
                                     << "Warnung";
        QTest::addRow("other language") << QByteArray("fr_FR.UTF-8") << "de"
                                        << "Warning";
        QTest::addRow("no catalogue") << QByteArray("de_DE.UTF-8") << ""
                                      << "Warning";
    }
    void lookup_fullLanguageFirst_thenTwoLetters_elseUntranslated()
    {
        QFETCH(QByteArray, lang);
        QFETCH(QString, installedAs);
        QFETCH(QString, expected);
        // The temporary folder lives as long as the test object, so the catalogue of the row
        // before must go first; otherwise "no catalogue" would still find one.
        QDir(dir.path() + QStringLiteral("/locale")).removeRecursively();
        if (!installedAs.isEmpty())
            install(installedAs, QStringLiteral("brevimo"));
        qputenv("LANG", lang);
        // Called after the folder and LANG are in place, so the catalogue is this row's whether it
        // is read here or at the first lookup.
        gnugettext::textdomain(QStringLiteral("brevimo"));
        QCOMPARE(gnugettext::gettext("Warning"), expected);
        QCOMPARE(gnugettext::gettext("Not in any catalogue"), QStringLiteral("Not in any catalogue"));
    }

    void ngettext_formOfTheCount_elseEnglish_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("expected");
        QTest::addRow("catalogue, 1") << true << qint64(1) << "1 minutnik jest otwarty";
        QTest::addRow("catalogue, 4") << true << qint64(4) << "4 minutniki są otwarte";
        QTest::addRow("catalogue, 25") << true << qint64(25) << "25 minutników jest otwartych";
        // A negative count takes the form of its magnitude: 22 ends in 2 and is no teen, so -22
        // gets the second form. The sign shows only in the number filled in.
        QTest::addRow("catalogue, -22") << true << qint64(-22) << "-22 minutniki są otwarte";
        QTest::addRow("no catalogue, 1") << false << qint64(1) << "1 timer is open";
        QTest::addRow("no catalogue, 0") << false << qint64(0) << "0 timers are open";
        QTest::addRow("no catalogue, 2") << false << qint64(2) << "2 timers are open";
        QTest::addRow("no catalogue, -1") << false << qint64(-1) << "-1 timer is open";
    }
    void ngettext_formOfTheCount_elseEnglish()
    {
        QFETCH(bool, installed);
        QFETCH(qint64, n);
        QFETCH(QString, expected);
        QDir(dir.path() + QStringLiteral("/locale")).removeRecursively();
        if (installed)
            install(QStringLiteral("pl"), QStringLiteral("brevimo"), "plural-pl.mo");
        qputenv("LANG", "pl_PL.UTF-8");
        gnugettext::textdomain(QStringLiteral("brevimo"));
        // ngettext() uses n only to choose the text and leaves %s in it; format() puts the number
        // in afterwards.
        QCOMPARE(
            gnugettext::format(gnugettext::ngettext("%s timer is open", "%s timers are open", n), {QString::number(n)}),
            expected);
        // A counted text that the catalogue lacks stays English, by the English rule.
        QCOMPARE(gnugettext::ngettext(QStringLiteral("%s task"), QStringLiteral("%s tasks"), n),
                 n == 1 || n == -1 ? QStringLiteral("%s task") : QStringLiteral("%s tasks"));
        QCOMPARE(gnugettext::gettext("Warning"), installed ? QStringLiteral("Ostrzeżenie") : QStringLiteral("Warning"));
    }

    void translateComponent_translatesEveryTextOnce()
    {
        install(QStringLiteral("de"), QStringLiteral("brevimo"));
        qputenv("LANG", "de_DE.UTF-8");
        gnugettext::textdomain(QStringLiteral("brevimo"));
        QWidget window;
        window.setWindowTitle(QStringLiteral("Warning"));
        auto* label = new QLabel(QStringLiteral("Grüße"), &window);
        label->setObjectName(QStringLiteral("Warning")); // a name, not a text
        auto* group = new QGroupBox(QStringLiteral("Warning"), &window);
        // The catalogue has no entry for this text, so it must stay as it is. The button sits
        // inside the group, which makes the pass go deeper than the window's direct children.
        auto* button = new QPushButton(QStringLiteral("Keep me"), group);
        button->setToolTip(QStringLiteral("Warning"));
        button->setAccessibleName(QStringLiteral("Grüße"));

        gnugettext::TranslateComponent(&window);
        gnugettext::TranslateComponent(&window); // "Größe" is a key too: a second pass would show
        QCOMPARE(window.windowTitle(), QStringLiteral("Warnung"));
        QCOMPARE(label->text(), QStringLiteral("Größe"));
        QCOMPARE(label->objectName(), QStringLiteral("Warning"));
        QCOMPARE(group->title(), QStringLiteral("Warnung"));
        QCOMPARE(button->text(), QStringLiteral("Keep me"));
        QCOMPARE(button->toolTip(), QStringLiteral("Warnung"));
        QCOMPARE(button->accessibleName(), QStringLiteral("Größe"));
    }

    void format_fillsFieldsInOrder()
    {
        QCOMPARE(gnugettext::format(QStringLiteral("Playing[%s/%s]"), {QStringLiteral("a"), QStringLiteral("b")}),
                 QStringLiteral("Playing[a/b]"));
        // Two fields but one argument: the first takes it, the second stays as written. The %s
        // that came in with the argument is plain text.
        QCOMPARE(gnugettext::format(QStringLiteral("%s %s"), {QStringLiteral("%s")}), QStringLiteral("%s %s"));
        // A lone % is no field, so the argument goes unused and the text is unchanged.
        QCOMPARE(gnugettext::format(QStringLiteral("100%"), {QStringLiteral("x")}), QStringLiteral("100%"));
    }
};

// The component test builds widgets, which need a QApplication; the GUI-less main would not
// provide one.
QTEST_MAIN(TestGettext)
#include "TestGettext.moc"
