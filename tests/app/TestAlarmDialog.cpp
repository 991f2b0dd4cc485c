/*
 * Builds TAlarmDialog directly, with no countdown behind it, and checks what it shows, how it
 * closes and where it is placed. Each test makes its own dialog and parent, so none depends on
 * another. The footer is driven in two ways: by handing elapsed milliseconds to
 * dlgTaskAlarmTimer(), or by showing the dialog and letting real time pass.
 */
#include "app/AlarmDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

// The alarm dialog: its texts, its two buttons and how it closes, its footer, and where it opens.
class TestAlarmDialog : public QObject
{
    Q_OBJECT

private slots:
    void alarmDialog_textsButtonAndFooter()
    {
        QWidget main;
        main.setWindowTitle(QStringLiteral("00:00:14 – Brevimo")); // a countdown runs behind the alarm
        // An empty caption leaves the plain sentence; any other is put in front of it with a
        // space.
        for (const auto& [caption, content] :
             {std::pair{QString(), QStringLiteral("Timer Expires!")},
              std::pair{QStringLiteral("Take a Nap"), QStringLiteral("Take a Nap Timer Expires!")}}) {
            TAlarmDialog dialog(&main, alarmContentText(caption));
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Brevimo"));
            // Another timer's dialog says which timer rang.
            QCOMPARE(TAlarmDialog(&main, alarmContentText(caption), 0, QStringLiteral("Brevimo (2)")).windowTitle(),
                     QStringLiteral("Brevimo (2)"));
            QCOMPARE(dialog.findChild<QLabel*>("lblTitle")->text(), QStringLiteral("Warning"));
            QCOMPARE(dialog.findChild<QLabel*>("lblContent")->text(), content);
            QCOMPARE(dialog.footerText(), QStringLiteral("Out: 00:00:00"));
            // OK, the default, and Snooze beside it.
            const auto buttons = dialog.findChildren<QPushButton*>();
            QCOMPARE(buttons.size(), 2);
            QVERIFY(dialog.findChild<QPushButton*>("btnOk")->isDefault());
            QCOMPARE(dialog.findChild<QPushButton*>("btnSnooze")->text(), QStringLiteral("Snooze"));
            QVERIFY(!dialog.findChild<QPushButton*>("btnSnooze")->isDefault());
            // 3725999 ms are 3725 whole seconds, 3600 + 120 + 5, so 01:02:05. The remaining 999 ms
            // are cut off, not rounded up.
            dialog.dlgTaskAlarmTimer(3725999);
            QCOMPARE(dialog.footerText(), QStringLiteral("Out: 01:02:05"));
        }
    }

    void alarmDialog_footerCountsOnItsOwn()
    {
        TAlarmDialog dialog(nullptr, QString());
        dialog.show();
        // Real time runs here: the first second must appear within 1.5 s, without a call from the
        // test.
        QTRY_COMPARE_WITH_TIMEOUT(dialog.footerText(), QStringLiteral("Out: 00:00:01"), 1500);
    }

    void alarmDialog_closesWithEscapeAndCloseBox()
    {
        QWidget main;
        {
            TAlarmDialog dialog(&main, QString());
            dialog.show();
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QVERIFY(!dialog.isVisible());
        }
        {
            TAlarmDialog dialog(&main, QString());
            dialog.show();
            QVERIFY(dialog.close());
            QVERIFY(!dialog.isVisible());
        }
        {
            TAlarmDialog dialog(&main, QString());
            dialog.show();
            // Return goes to the dialog itself, which passes it to the default button, OK.
            QTest::keyClick(&dialog, Qt::Key_Return);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
    }

    void alarmDialog_centredOnWindow_orOnScreenWhenMinimised()
    {
        QWidget main;
        main.setGeometry(50, 60, 542, 220);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        TAlarmDialog dialog(&main, QString());
        dialog.placeOver(&main);
        // Halving odd widths and heights rounds, so a distance of up to 2 pixels, across and down
        // together, still counts as centred.
        QVERIFY((dialog.frameGeometry().center() - main.frameGeometry().center()).manhattanLength() <= 2);

        main.setWindowState(Qt::WindowMinimized);
        dialog.placeOver(&main);
        const QPoint screen = main.screen()->availableGeometry().center();
        // Were the two centres the same point, the next check could not tell a dialog placed over
        // the screen from one left over the window.
        QVERIFY(screen != main.frameGeometry().center());
        QVERIFY((dialog.frameGeometry().center() - screen).manhattanLength() <= 2);
    }
};

QTEST_MAIN(TestAlarmDialog)
#include "TestAlarmDialog.moc"
