#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "common/AppPaths.h"
#include "sound/SdlAudio.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A real alarm from the real window through SDL's disk driver: what it writes must not be silence.
class TestAlarmOutput : public QObject
{
    Q_OBJECT

    // The loudest 16-bit sample that the driver has written so far.
    static int loudest(const QString& output)
    {
        QFile file(output);
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray data = file.readAll();
        const auto* samples = reinterpret_cast<const qint16*>(data.constData());
        int loudest = 0;
        for (qsizetype i = 0; i < data.size() / 2; ++i)
            loudest = qMax(loudest, qAbs(int(samples[i])));
        return loudest;
    }

private slots:
    void alarm_isAudible()
    {
        const QString output = qEnvironmentVariable("SDL_DISKAUDIOFILE");
        QVERIFY(!output.isEmpty());
        QFile::remove(output);
        QTemporaryDir dir;
        AppPath = dir.path() + QLatin1Char('/');
        AppName = QStringLiteral("brevimo");
        QVERIFY(QFile::copy(qEnvironmentVariable("BREVIMO_BIN_DIR") + QStringLiteral("/alarm.wav"),
                            AppPath + QStringLiteral("alarm.wav")));
        Dialogs::setAnswererForTesting([](const Dialogs::Message& m) { QFAIL(qPrintable(m.text)); });
        {
            auto audio = std::make_unique<SdlAudio>();
            TMainForm form(*audio);
            int dialogs = 0;
            form.setAlarmDialogRunnerForTesting([&](QDialog&) {
                ++dialogs;
                // Open until the driver has written a quarter of a second and the alarm is loud in it.
                QTRY_VERIFY_WITH_TIMEOUT(QFile(output).size() > 44100 && loudest(output) > 8000, 10000);
            });
            form.controller().remaining = 0;
            form.controller().timerTimer(Sender::Timer);
            QCOMPARE(dialogs, 1);
        } // the device is closed and the file complete

        QVERIFY2(QFile(output).size() > 44100, qPrintable(QString::number(QFile(output).size())));
        QVERIFY2(loudest(output) > 8000, qPrintable(QString::number(loudest(output))));
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestAlarmOutput test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestAlarmOutput.moc"
