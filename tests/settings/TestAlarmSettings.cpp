#include "fakes/Files.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// How a reader that knows the seven fields of a task reads a value: the pieces between "|", the
// empty one after a final "|" dropped, the first seven kept.
QStringList sevenFields(const QString& value)
{
    QStringList fields = value.split(QLatin1Char('|'));
    if (fields.size() > 1 && fields.last().isEmpty())
        fields.removeLast();
    return fields.mid(0, 7);
}

TQuickTaskInfo task(const QString& caption, int seconds)
{
    TQuickTaskInfo t;
    t.Caption = caption;
    t.Time = seconds;
    return t;
}

} // namespace

// The settings file with the alarm's settings: a task's fields after its seven, the alarm's defaults
// in a section of their own, the warning sound beside the others. Compatible both ways: what earlier
// versions wrote loads as it did, what is written now gives an earlier reader what it knew, and what
// the program does not know survives a save.
class TestAlarmSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString ini() const { return dir.filePath(QStringLiteral("brevimo.ini")); }

    TQuickTaskList saveAndLoad(TQuickTaskList tasks, const AlarmSettings* alarm = nullptr,
                               AlarmSettings* alarmRead = nullptr)
    {
        QList<int> kept;
        for (int i = 0; i < tasks.size(); ++i)
            kept << i;
        settings::writeSettings(ini(), DefaultSoundFiles(), false, tasks, kept, alarm);
        SoundSettings sounds;
        TQuickTaskList read;
        settings::readSettings(ini(), DefaultSoundFiles(), sounds, &read, alarmRead);
        return read;
    }

private slots:
    void init() { QFile::remove(ini()); }

    void taskFields_roundTrip_data()
    {
        QTest::addColumn<TQuickTaskInfo>("task");
        TQuickTaskInfo plain = task(QStringLiteral("Plain"), 60);
        TQuickTaskInfo all = task(QStringLiteral("All"), 600);
        all.Warn = 5;
        all.Volume = 0;
        all.FadeIn = 60;
        all.StopAfter = 0;
        all.Command = QStringLiteral("notify-send '{title}' \"a b\"");
        TQuickTaskInfo some = task(QStringLiteral("Some"), 90);
        some.Volume = 35;
        TQuickTaskInfo piped = task(QStringLiteral("Piped"), 90);
        piped.Command = QStringLiteral("sh -c 'ls | wc -l' |");
        TQuickTaskInfo warnOnly = task(QStringLiteral("Warn"), 900);
        warnOnly.Warn = 1;
        QTest::addRow("none of them") << plain;
        QTest::addRow("all of them") << all;
        QTest::addRow("a volume alone") << some;
        QTest::addRow("a command with bars, one last") << piped;
        QTest::addRow("a warning alone") << warnOnly;
    }
    void taskFields_roundTrip()
    {
        QFETCH(TQuickTaskInfo, task);
        QCOMPARE(saveAndLoad({task}).value(0), task);
    }

    // What the first save of the built-in tasks writes, as every version wrote it: the new fields
    // are left out of tasks that have none, and the new keys of settings left at their defaults. Once
    // set, they come after the old ones, and stay when set back.
    void firstSave_asBefore_newKeysOnceSet_afterTheOld()
    {
        AlarmSettings alarm;
        TQuickTaskList tasks = {task(QStringLiteral("Take a Nap"), 3600), task(QStringLiteral("Cooking Rice"), 1080)};
        tasks[1].Loop = tasks[1].Popup = true;
        saveAndLoad(tasks, &alarm);
        const QByteArray before("[Sound]\nStart=start.wav\nAlarm=alarm.wav\nBack=back.wav\nPlayBG=0\n[Tasks]\n"
                                "Task_0=Cooking Rice|1080||-1|-1||0\nTask_1=Take a Nap|3600||0|0||0\n");
        QCOMPARE(readFile(ini()), before);
        alarm.Volume = 80;
        DefaultSoundFiles defaults;
        defaults.DefaultWarnFile = QStringLiteral("ding.wav");
        settings::writeSettings(ini(), defaults, false, tasks, {0, 1}, &alarm);
        QCOMPARE(readFile(ini()), QByteArray("[Sound]\nStart=start.wav\nAlarm=alarm.wav\nBack=back.wav\nPlayBG=0\n"
                                             "Warn=ding.wav\n[Alarm]\nVolume=80\n[Tasks]\n"
                                             "Task_0=Cooking Rice|1080||-1|-1||0\nTask_1=Take a Nap|3600||0|0||0\n"));
        alarm.Volume = 100;
        settings::writeSettings(ini(), DefaultSoundFiles(), false, tasks, {0, 1}, &alarm);
        QVERIFY(readFile(ini()).contains("Warn=warn.wav\n"));
        QVERIFY(readFile(ini()).contains("[Alarm]\nVolume=100\n[Tasks]\n"));
    }

    // A reader that knows seven fields finds exactly the seven it had.
    void writtenNow_givesASevenFieldReaderItsSeven()
    {
        TQuickTaskInfo t = task(QStringLiteral("Tea"), 180);
        t.Sound = QStringLiteral("gong.wav");
        t.Loop = true;
        t.Back = QStringLiteral("rain.ogg");
        t.Warn = 2;
        t.Volume = 50;
        t.Command = QStringLiteral("a|b|c|d|e|f|g");
        TQuickTaskInfo seven = t;
        seven.Warn = 0;
        seven.Volume.reset();
        seven.Command.clear();
        QCOMPARE(sevenFields(settings::formatTask(t)), sevenFields(settings::formatTask(seven)));
        QCOMPARE(sevenFields(settings::formatTask(t)),
                 (QStringList{"Tea", "180", "gong.wav", "-1", "0", "rain.ogg", "0"}));
    }

    // A file of an earlier version: tasks of seven fields (or fewer), no warning sound, no alarm section.
    void earlierFile_loadsUnchanged()
    {
        QVERIFY(writeFile(ini(), "[Sound]\nStart=s.wav\nAlarm=a.wav\nBack=b.wav\nPlayBG=-1\n[Tasks]\n"
                                 "Task_0=Nap|600||0|-1|rain.ogg|-1\nTask_1=Egg|240\n"));
        SoundSettings sounds;
        TQuickTaskList tasks;
        AlarmSettings alarm;
        alarm.Volume = 3; // read over
        settings::readSettings(ini(), DefaultSoundFiles(), sounds, &tasks, &alarm);
        QCOMPARE(alarm, AlarmSettings());
        QCOMPARE(sounds.SoundWarn, QStringLiteral("warn.wav"));
        QCOMPARE(sounds.SoundStart, QStringLiteral("s.wav"));
        TQuickTaskInfo nap = task(QStringLiteral("Nap"), 600);
        nap.Popup = true;
        nap.Back = QStringLiteral("rain.ogg");
        nap.PlayBG = true;
        QCOMPARE(tasks, (TQuickTaskList{nap, task(QStringLiteral("Egg"), 240)}));
    }

    // Read again after an edit by hand that left out the later fields: they are the defaults, not
    // what the task had before.
    void shortValue_givesTheDefaultsOfTheLaterFields()
    {
        TQuickTaskInfo t = task(QStringLiteral("Tea"), 60);
        t.Command = QStringLiteral("beep");
        t.Volume = 10;
        settings::parseTask(QStringLiteral("Tea|60||0|0||0"), t);
        QCOMPARE(t, task(QStringLiteral("Tea"), 60));
    }

    void unknownSectionsAndKeys_surviveASave()
    {
        QVERIFY(writeFile(ini(), "; mine\n[Sound]\nStart=start.wav\nVolumeKnob=11\n[Alarm]\nColour=red\n"
                                 "[Mine]\nkey=value\n[Tasks]\nTask_0=Tea|60||0|0||0\n"));
        AlarmSettings alarm;
        alarm.SnoozeMinutes = 9;
        AlarmSettings read;
        saveAndLoad({task(QStringLiteral("Tea"), 60)}, &alarm, &read);
        QCOMPARE(read, alarm);
        const QByteArray text = readFile(ini());
        for (const char* kept : {"; mine\n", "VolumeKnob=11\n", "Colour=red\n", "[Mine]\nkey=value\n", "Snooze=9\n"})
            QVERIFY2(text.contains(kept), kept);
        // A save without the alarm's settings leaves their section as the file has it.
        TQuickTaskList tasks = {task(QStringLiteral("Tea"), 60)};
        settings::writeSettings(ini(), DefaultSoundFiles(), false, tasks, {0});
        QVERIFY(readFile(ini()).contains("[Alarm]\nColour=red\nSnooze=9\n["));
    }

    // Numbers out of range are brought into it; what is no number leaves the default.
    void alarmDefaults_readIntoTheirRanges_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<AlarmSettings>("expected");
        QTest::addRow("as written") << QByteArray("Snooze=10\nWarnBefore=3\nVolume=40\nFadeIn=20\nStopAfter=15\n")
                                    << AlarmSettings{10, 3, 40, 20, 15};
        QTest::addRow("beyond the ends") << QByteArray("Snooze=0\nWarnBefore=-5\nVolume=250\nFadeIn=61\n"
                                                       "StopAfter=99999999999\n")
                                         << AlarmSettings{1, 0, 100, 60, AlarmSettings::kMaxMinutes};
        QTest::addRow("no numbers") << QByteArray("Snooze=ten\nWarnBefore=\nVolume=50%\nFadeIn= \nStopAfter=0x10\n")
                                    << AlarmSettings();
        QTest::addRow("quoted and padded")
            << QByteArray("Snooze=\" 7 \"\nVolume=  60  \n") << AlarmSettings{7, 0, 60, 0, 0};
    }
    void alarmDefaults_readIntoTheirRanges()
    {
        QFETCH(QByteArray, section);
        QFETCH(AlarmSettings, expected);
        QVERIFY(writeFile(ini(), "[Alarm]\n" + section));
        SoundSettings sounds;
        AlarmSettings alarm;
        settings::readSettings(ini(), DefaultSoundFiles(), sounds, nullptr, &alarm);
        QCOMPARE(alarm, expected);
    }

    void taskFields_readIntoTheirRanges()
    {
        TQuickTaskInfo t;
        settings::parseTask(QStringLiteral("Tea|60||0|0||0|99999|-3|61|abc|"), t);
        QCOMPARE(t.Warn, AlarmSettings::kMaxMinutes);
        QCOMPARE(t.Volume, std::optional<int>(0));
        QCOMPARE(t.FadeIn, std::optional<int>(60));
        QCOMPARE(t.StopAfter, std::nullopt);
        QCOMPARE(t.Command, QString());
        // A line break cannot stand in the file: the command is written with a blank instead.
        t.Command = QStringLiteral("say\nhello");
        QVERIFY(!settings::formatTask(t).contains(QLatin1Char('\n')));
        QVERIFY(settings::formatTask(t).endsWith(QStringLiteral("|say hello")));
    }

    // The options dialog's OK takes the alarm's defaults with the rest; the trust in the file is
    // looked at again.
    void settingsObject_savesTheAlarmDefaults()
    {
        Settings settings(AppPaths::inFolder(dir.path()));
        settings.LoadINI();
        QCOMPARE(settings.alarm(), AlarmSettings());
        AlarmSettings alarm{3, 2, 90, 4, 30};
        settings.SaveINI(settings.tasks(), {0, 1}, settings.sounds(), settings.defaults(), alarm);
        QCOMPARE(settings.alarm(), alarm);
        QVERIFY(settings.commandTrust().trusted);
        Settings again(AppPaths::inFolder(dir.path()));
        again.LoadINI();
        QCOMPARE(again.alarm(), alarm);
        // The older form of the call keeps them.
        again.SaveINI(again.tasks(), {0}, again.sounds(), again.defaults());
        QCOMPARE(again.alarm(), alarm);
        QCOMPARE(again.tasks().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestAlarmSettings)
#include "TestAlarmSettings.moc"
