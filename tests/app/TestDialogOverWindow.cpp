#include "app/AlarmDialog.h"
#include "app/WindowActivation.h"
#include "fakes/Processes.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

// The alarm dialog as an X11 window manager sees it, on an X server of the test's own: the dialog of
// its timer's window, modal for it, so that the window manager keeps it over that window.
class TestDialogOverWindow : public QObject
{
    Q_OBJECT

    // A property of an X window as xprop prints it, after the "=" or ":".
    static QString property(WId window, const char* name)
    {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QLatin1String(name)});
        if (!xprop.waitForFinished(10000))
            return QString();
        const QString line = QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed();
        const qsizetype at = line.indexOf(QRegularExpression(QStringLiteral("[=:]")));
        return at < 0 ? QString() : line.mid(at + 1).trimmed();
    }

private slots:
    void initTestCase()
    {
        if (processes::findTool(QStringLiteral("xprop")).isEmpty())
            QSKIP("needs xprop (package x11-utils)");
    }

    void alarmDialog_isTheModalDialogOfItsWindow()
    {
        QWidget window;
        window.setWindowTitle(QStringLiteral("00:00:00 – Brevimo"));
        window.resize(542, 220);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* dialog = new TAlarmDialog(&window, QStringLiteral("Timer Expires!"));
        dialog->placeOver(&window);
        dialog->open();
        presentDialog(*dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));

        const QString parent = property(dialog->winId(), "WM_TRANSIENT_FOR");
        QVERIFY2(parent.contains(QStringLiteral("0x%1").arg(window.winId(), 0, 16)), qPrintable(parent));
        QVERIFY(
            property(dialog->winId(), "_NET_WM_WINDOW_TYPE").startsWith(QLatin1String("_NET_WM_WINDOW_TYPE_DIALOG")));
        QVERIFY2(property(dialog->winId(), "_NET_WM_STATE").contains(QStringLiteral("_NET_WM_STATE_MODAL")),
                 qPrintable(property(dialog->winId(), "_NET_WM_STATE")));
        // Placed over the window, on its centre.
        QVERIFY(window.frameGeometry().contains(dialog->frameGeometry().center()));
        delete dialog;
    }
};

int main(int argc, char** argv)
{
    processes::Group xserver;
    processes::startOwnXServer(xserver, QStringLiteral("1024x768"));
    QApplication app(argc, argv);
    TestDialogOverWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestDialogOverWindow.moc"
