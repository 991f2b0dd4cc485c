/*
 * Runs each named row through trayToolTipForShell() and compares the result with the exact string
 * expected; Qt Test finds the rows by the _data suffix on the test's name.
 */
#include "desktop/TrayText.h"

#include <QTest>

// The notification area's tool tip drops a lone "&" as a mnemonic prefix: each is doubled.
class TestTrayTextWindows : public QObject
{
    Q_OBJECT

private slots:
    void toolTip_readsAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addRow("plain") << "Tea - 04:59"
                               << "Tea - 04:59";
        QTest::addRow("one ampersand") << "Salt & pepper"
                                       << "Salt && pepper";
        // A pair gets no special treatment as already escaped: both signs are doubled, so two
        // become four.
        QTest::addRow("doubled already") << "A && B"
                                         << "A &&&& B";
        QTest::addRow("at both ends") << "&x&"
                                      << "&&x&&";
        QTest::addRow("empty") << ""
                               << "";
    }
    void toolTip_readsAsTyped()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(trayToolTipForShell(text), expected);
    }
};

// No application object exists here, so the tested function has to work without one.
QTEST_APPLESS_MAIN(TestTrayTextWindows)
#include "TestTrayTextWindows.moc"
