/*
 * Tests the choice of a plural form by comparing lists of indexes, one for each entry of counts(),
 * with expected tables in the same order. Rules arrive in three ways: from the program's own
 * catalogues, from PluralForms::parse(), and from a catalogue header through fromHeader(). Two
 * fallbacks are kept apart: a rule that does not parse gives way to the English one for every
 * count, while a rule that parses but fails for a count, or gives an index out of range, gives way
 * for that count only.
 */
#include "common/MoCatalog.h"
#include "common/PluralForms.h"

#include <QTest>

#include <limits>

// The plural rule: the program's languages as their catalogues give them, and rules that must fall
// back to the English one, wholly or for some counts.
class TestPluralForms : public QObject
{
    Q_OBJECT

    // The counts every row is tried with: the ones, twos to fours and teens where the languages differ.
    static QList<qint64> counts() { return {0, 1, 2, 4, 5, 11, 12, 14, 21, 22, 25, 101, 111, 112, 122, 1001}; }
    // The position in the result is the position in counts(), so a change to counts() shifts every
    // expected table below.
    static QList<int> indexes(const PluralForms& forms)
    {
        QList<int> out;
        for (qint64 n : counts())
            out.append(forms.index(n));
        return out;
    }
    // Holds for counts() only, which has no negative numbers; -1 would have to be singular too.
    static QList<int> english()
    {
        QList<int> out;
        for (qint64 n : counts())
            out.append(n == 1 ? 0 : 1);
        return out;
    }

private slots:
    void catalogue_countsByItsLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("nplurals");
        QTest::addColumn<QList<int>>("expected");
        // counts:                0  1  2  4  5 11 12 14 21 22 25 101 111 112 122 1001
        const QList<int> notOne = {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        // As in French, zero goes with the singular: the second form starts at 2.
        const QList<int> aboveOne = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        const QList<int> one = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // The last digit decides unless the count is a teen: 21, 101 and 1001 take form 0, 22 and
        // 122 form 1, while 11, 12, 111 and 112 take form 2.
        const QList<int> slavic = {2, 0, 1, 1, 2, 2, 2, 2, 0, 1, 2, 0, 2, 2, 1, 0};
        // Differs from the row above only at 21, 101 and 1001: here 1 alone is singular, and other
        // counts ending in 1 take form 2.
        const QList<int> polish = {2, 0, 1, 1, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 1, 2};
        QTest::addRow("English (no catalogue)") << "" << 2 << notOne;
        QTest::addRow("de") << "de" << 2 << notOne;
        QTest::addRow("es") << "es" << 2 << notOne;
        QTest::addRow("it") << "it" << 2 << notOne;
        QTest::addRow("nl") << "nl" << 2 << notOne;
        QTest::addRow("fr") << "fr" << 2 << aboveOne;
        QTest::addRow("pt_BR") << "pt_BR" << 2 << aboveOne;
        QTest::addRow("pl") << "pl" << 3 << polish;
        QTest::addRow("ru") << "ru" << 3 << slavic;
        QTest::addRow("uk") << "uk" << 3 << slavic;
        QTest::addRow("ja") << "ja" << 1 << one;
        QTest::addRow("zh_CN") << "zh_CN" << 1 << one;
    }
    void catalogue_countsByItsLanguage()
    {
        QFETCH(QString, language);
        QFETCH(int, nplurals);
        QFETCH(QList<int>, expected);
        MoCatalog catalog;
        // Without a language nothing is loaded, and the empty catalogue must count in English by
        // itself.
        if (!language.isEmpty()) {
            const QString path =
                QStringLiteral(BREVIMO_CATALOGUE_DIR "/") + language + QStringLiteral("/LC_MESSAGES/brevimo.mo");
            // These are the program's catalogues, not samples, so a changed Plural-Forms line in
            // one of them fails here.
            QVERIFY2(catalog.loadFile(path), qPrintable(path));
        }
        QCOMPARE(catalog.pluralForms().count(), nplurals);
        QCOMPARE(indexes(catalog.pluralForms()), expected);
    }

    void expression_parsedOrRefused_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<QList<int>>("expected");
        // Forty levels must parse and sixty must not; the parser's limit may move between the two
        // without touching these rows.
        const QByteArray deep = QByteArray(40, '(') + 'n' + QByteArray(40, ')');
        const QByteArray tooDeep = QByteArray(60, '(') + 'n' + QByteArray(60, ')');
        const QByteArray tooLong = QByteArray(5000, '(') + 'n' + QByteArray(5000, ')');
        // Ends as 101 terms in a flat sum, with no parentheses at all.
        QByteArray longChain = "n";
        for (int i = 0; i < 100; ++i)
            longChain += "+n";
        QByteArray choices = "0";
        // Grows at the front: "n==0?0:0", then "n==1?0:n==0?0:0", so that each choice sits in the
        // last branch of the one before it, sixty deep.
        for (int i = 0; i < 60; ++i)
            choices = "n==" + QByteArray::number(i) + "?0:" + choices;

        // counts:                             0  1  2  4  5 11 12 14 21 22 25 101 111 112 122 1001
        QTest::addRow("spaces and no last ;") << QByteArray("  nplurals = 2 ;plural = n>1") << true
                                              << QList<int>{0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        // For 4, 4%10+1 is 5 and not 2, so the result is 1+(4*2)%3-1 = 2. The * and % go from left
        // to right: 4*(2%3) would be 8, out of range.
        QTest::addRow("precedence") << QByteArray("nplurals=3; plural=n%10+1==2 ? 0 : 1+n*2%3-1;") << true
                                    << QList<int>{0, 0, 1, 2, 1, 0, 0, 1, 0, 2, 2, 0, 0, 2, 1, 0};
        // && binds tighter than ||: for 0 the left side is 0 and n==0 makes it 1. Taken the other
        // way round, 0 && (...) would give 0.
        QTest::addRow("not, and, or") << QByteArray("nplurals=2; plural=!(n<2) && !!n || n==0;") << true
                                      << QList<int>{1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        // A choice may stand in either branch without parentheses: 0 goes through n<1 to 2, 1 to
        // 0, 2 through n>20 to 1 and 21 to 0.
        QTest::addRow("nested choices") << QByteArray("nplurals=3; plural=n<2 ? n<1 ? 2 : 0 : n>20 ? 0 : 1;") << true
                                        << QList<int>{2, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
        // A branch not taken may divide by zero, as C would not evaluate it either.
        QTest::addRow("division in a branch not taken") << QByteArray("nplurals=2; plural=n==0 ? 0 : 10/n < 5;") << true
                                                        << QList<int>{0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        // Here english() is what the rule itself yields, n!=1, and not a fallback; the "parses"
        // column tells the two apart.
        QTest::addRow("forty parentheses deep")
            << QByteArray("nplurals=2; plural=" + deep + "!=1;") << true << english();
        // An unsigned subtraction below zero wraps, as in gettext: a huge index, out of range.
        QTest::addRow("below zero") << QByteArray("nplurals=2; plural=n-2;") << true
                                    << QList<int>{1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

        // Where the expression fails for a count, that count takes the English index.
        QTest::addRow("division by zero") << QByteArray("nplurals=2; plural=n/0;") << true << english();
        // n-n is zero for every count, so every count falls back although the rule as a whole is
        // accepted.
        QTest::addRow("remainder by zero") << QByteArray("nplurals=3; plural=n%(n-n) ? 2 : 0;") << true << english();
        // Only 5 divides by zero and takes the English 1. For 0 the divisor wraps to a huge
        // number, 1 divided by it is 0, and so is the product.
        QTest::addRow("division by zero for 5") << QByteArray("nplurals=2; plural=1/(n-5)*0;") << true
                                                << QList<int>{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // An index in range stands even where English differs: 1 gives index 1, not 0. From 4 on
        // the index is beyond the three forms and becomes the English 1.
        QTest::addRow("index out of range") << QByteArray("nplurals=3; plural=n;") << true
                                            << QList<int>{0, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        // The English index is not held to nplurals: with one form declared, 0 or 2 still gives
        // index 1. Who uses index() to reach into the forms must allow for one past the end.
        QTest::addRow("one form, index 1") << QByteArray("nplurals=1; plural=n!=1;") << true << english();

        // A rule that does not parse is the English one throughout.
        for (const char* broken : {"nplurals=2; plural=(n != 1;",
                                   "nplurals=2; plural=n != 1);",
                                   "nplurals=2; plural=;",
                                   "nplurals=2;",
                                   "plural=n != 1;",
                                   "nplurals=0; plural=0;",
                                   "nplurals=-1; plural=0;",
                                   "nplurals=33; plural=0;",
                                   "nplurals=+2; plural=n != 1;",
                                   "nplurals=two; plural=n != 1;",
                                   "nplurals=2; plural=m != 1;",
                                   "nplurals=2; plural=n2;",
                                   "nplurals=2; plural=n = 1;",
                                   "nplurals=2; plural=n ** 2;",
                                   "nplurals=2; plural=n != 1 n;",
                                   "nplurals=2; plural=n ? 1;",
                                   "nplurals=2; plural=n ! 1;",
                                   "nplurals=2; plural=-1;",
                                   "nplurals=2; plural=99999999999999999999999;",
                                   "nplurals=2; plural=0x1;",
                                   "nplurals=2; plural=n != 1; extra=1;",
                                   "nplurals=2 plural=n != 1;",
                                   "nplurals=INTEGER; plural=EXPRESSION;",
                                   ""}) {
            // addRow() takes a printf format, so the rule goes in as an argument and not as the
            // format itself.
            QTest::addRow("%s", *broken ? broken : "(empty)") << QByteArray(broken) << false << english();
        }
        // This row and the four after it are well formed but too large, and size alone must refuse
        // them.
        QTest::addRow("sixty parentheses deep")
            << QByteArray("nplurals=2; plural=" + tooDeep + ";") << false << english();
        QTest::addRow("too long") << QByteArray("nplurals=2; plural=" + tooLong + ";") << false << english();
        QTest::addRow("a hundred terms") << QByteArray("nplurals=2; plural=" + longChain + ";") << false << english();
        // Evaluated, this rule would give 0 for every count; the English 1 for 0 shows that it was
        // refused.
        QTest::addRow("sixty choices") << QByteArray("nplurals=2; plural=" + choices + ";") << false << english();
        QTest::addRow("sixty nots") << QByteArray("nplurals=2; plural=" + QByteArray(60, '!') + "n;") << false
                                    << english();
    }
    void expression_parsedOrRefused()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, parses);
        QFETCH(QList<int>, expected);
        const std::optional<PluralForms> forms = PluralForms::parse(value);
        QCOMPARE(forms.has_value(), parses);
        // A default PluralForms is the English rule, which stands in for the refused one.
        QCOMPARE(indexes(forms.value_or(PluralForms())), expected);
        // The same rule in a catalogue's header, among its other fields.
        const QByteArray header =
            "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: " + value + "\nX-Generator: hand\n";
        // fromHeader() does not report a refusal, so only the indexes can be compared; they must
        // match those of the bare rule.
        QCOMPARE(indexes(PluralForms::fromHeader(header)), expected);
    }

    void header_withoutRule_countsInEnglish_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addRow("empty") << QByteArray();
        QTest::addRow("no Plural-Forms") << QByteArray("Content-Type: text/plain; charset=UTF-8\n");
        // A search that ignored line starts would find a rule with one form here, and both count()
        // and the indexes would differ from the English ones.
        QTest::addRow("field not at a line's start") << QByteArray("X-Note: Plural-Forms: nplurals=1; plural=0;\n");
        QTest::addRow("template's placeholder") << QByteArray("Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\n");
    }
    void header_withoutRule_countsInEnglish()
    {
        QFETCH(QByteArray, header);
        const PluralForms forms = PluralForms::fromHeader(header);
        QCOMPARE(forms.count(), 2);
        QCOMPARE(indexes(forms), english());
    }

    void negativeCount_takesItsMagnitudesForm_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("lowest"); // the index of the lowest count, whose magnitude is 2^63
        QTest::addRow("English") << QByteArray("nplurals=2; plural=(n != 1);") << 1;
        // The magnitude of the lowest count is 9223372036854775808, which ends in 8 and so takes
        // the third form.
        QTest::addRow("ru") << QByteArray("nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
                                          "(n%100<10 || n%100>=20) ? 1 : 2);")
                            << 2;
        // 2^63 / 2^62 = 2, while the counts in counts() all give 0. A magnitude off by one at the
        // limit, 2^63 - 1, would give 1.
        QTest::addRow("n over 2^62") << QByteArray("nplurals=3; plural=n/4611686018427387904;") << 2;
    }
    void negativeCount_takesItsMagnitudesForm()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, lowest);
        const std::optional<PluralForms> forms = PluralForms::parse(value);
        QVERIFY(forms);
        for (qint64 n : counts())
            QCOMPARE(forms->index(-n), forms->index(n));
        // Tested apart from the loop because -n overflows for this value: 2^63 fits only an
        // unsigned 64-bit number, so the magnitude must be taken there.
        QCOMPARE(forms->index(std::numeric_limits<qint64>::min()), lowest);
    }
};

QTEST_GUILESS_MAIN(TestPluralForms)
#include "TestPluralForms.moc"
