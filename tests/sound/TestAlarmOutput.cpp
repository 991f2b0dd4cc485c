#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/Program.h"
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
            Program program(*audio);
        TMainForm& form = program.window();
            int dialogs = 0;
            program.alarmHost().setAlarmDialogRunnerForTesting([&](QDialog&) {
                ++dialogs;
                QTest::qWait(600);
            });
            program.controller().remaining = 0;
            program.controller().timerTimer(Sender::Timer);
            QCOMPARE(dialogs, 1);
        } // the device is closed and the file complete

        QFile file(output);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        QVERIFY2(data.size() > 44100, qPrintable(QString::number(data.size())));
        const auto* samples = reinterpret_cast<const qint16*>(data.constData());
        int loudest = 0;
        for (qsizetype i = 0; i < data.size() / 2; ++i)
            loudest = qMax(loudest, qAbs(int(samples[i])));
        QVERIFY2(loudest > 8000, qPrintable(QString::number(loudest)));
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestAlarmOutput test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestAlarmOutput.moc"
