/*
 * Checks the Windows rules for expanding, splitting and recognising path strings by comparing
 * exact results. Qt Test runs a slot once for each row added by the slot of the same name ending
 * in _data, and QFETCH looks the columns up by name and type, so both slots of a pair must change
 * together. No state passes from one row to the next.
 */
#include "settings/PathSyntax.h"

#include <QTest>

// Windows path syntax: drive letters, shares, both separators, and ".." that stops at a root.
class TestPathSyntaxWindows : public QObject
{
    Q_OBJECT

private slots:
    void expand_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");
        const QString base = QStringLiteral("D:\\Apps\\Brevimo");
        QTest::addRow("bare name beside base") << "bell.mp3" << base << "D:\\Apps\\Brevimo\\bell.mp3";
        QTest::addRow("relative folder") << "sounds\\bell.mp3" << base << "D:\\Apps\\Brevimo\\sounds\\bell.mp3";
        QTest::addRow("forward slashes") << "sounds/bell.mp3" << base << "D:\\Apps\\Brevimo\\sounds\\bell.mp3";
        QTest::addRow("parent of base") << "..\\bell.mp3" << base << "D:\\Apps\\bell.mp3";
        QTest::addRow("dot parts") << ".\\a\\.\\b\\..\\bell.mp3" << base << "D:\\Apps\\Brevimo\\a\\bell.mp3";
        QTest::addRow("absolute with drive") << "C:\\Media\\bell.mp3" << base << "C:\\Media\\bell.mp3";
        // Only the separators are converted; the drive letter keeps its case.
        QTest::addRow("lower-case drive") << "c:/media/bell.mp3" << base << "c:\\media\\bell.mp3";
        // A rooted path takes the drive from base but none of its folders: D: plus
        // \Media\bell.mp3.
        QTest::addRow("rooted: drive of base") << "\\Media\\bell.mp3" << base << "D:\\Media\\bell.mp3";
        QTest::addRow("rooted with slash") << "/Media/bell.mp3" << base << "D:\\Media\\bell.mp3";
        QTest::addRow("past the drive root") << "C:\\..\\bell.mp3" << base << "C:\\bell.mp3";
        // The first ".." removes a; the other two find nothing left to remove and are dropped.
        QTest::addRow("far past the drive root") << "C:\\a\\..\\..\\..\\bell.mp3" << base << "C:\\bell.mp3";
        // Base supplies two folders, Apps and Brevimo, so two of the four ".." use them up and the
        // other two stop at D:\.
        QTest::addRow("relative, past the root of base") << "..\\..\\..\\..\\bell.mp3" << base << "D:\\bell.mp3";
        QTest::addRow("doubled separators") << "C:\\\\Media\\\\bell.mp3" << base << "C:\\Media\\bell.mp3";
        QTest::addRow("share") << "\\\\server\\music\\bell.mp3" << base << "\\\\server\\music\\bell.mp3";
        QTest::addRow("share with slashes") << "//server/music/bell.mp3" << base << "\\\\server\\music\\bell.mp3";
        // Server and share name together form the root, so ".." cannot remove music.
        QTest::addRow("past the share root")
            << "\\\\server\\music\\..\\bell.mp3" << base << "\\\\server\\music\\bell.mp3";
        QTest::addRow("relative to a share") << "bell.mp3"
                                             << "\\\\server\\music"
                                             << "\\\\server\\music\\bell.mp3";
        // The root keeps its separator, because C: alone means the current folder on that drive.
        QTest::addRow("drive root") << "C:\\" << base << "C:\\";
    }
    void expand()
    {
        QFETCH(QString, path);
        QFETCH(QString, base);
        QFETCH(QString, expected);
        QCOMPARE(pathsyntax::expand(path, base), expected);
    }

    void directoryPart_data()
    {
        // The path is cut after its last separator or drive colon and is not normalised: slashes
        // stay as they were written.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::addRow("backslash") << "C:\\Media\\bell.mp3"
                                   << "C:\\Media\\";
        QTest::addRow("slash") << "C:/Media/bell.mp3"
                               << "C:/Media/";
        QTest::addRow("mixed: the last one") << "C:\\Media/sub\\bell.mp3"
                                             << "C:\\Media/sub\\";
        QTest::addRow("drive only") << "C:bell.mp3"
                                    << "C:";
        // QString treats null and empty as equal, so either result passes.
        QTest::addRow("none") << "bell.mp3"
                              << "";
    }
    void directoryPart()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(pathsyntax::directoryPart(path), expected);
    }

    void hasDrivePart_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("expected");
        QTest::addRow("drive") << "C:\\bell.mp3" << true;
        // A drive part does not make a path absolute: this one depends on the current folder of
        // drive c.
        QTest::addRow("drive, relative on it") << "c:bell.mp3" << true;
        QTest::addRow("share") << "\\\\server\\music" << true;
        QTest::addRow("share with slashes") << "//server/music" << true;
        QTest::addRow("rooted without drive") << "\\Media\\bell.mp3" << false;
        QTest::addRow("relative") << "sounds\\bell.mp3" << false;
        // A colon in second place is not enough; a digit before it names no drive.
        QTest::addRow("digit before colon") << "1:\\bell.mp3" << false;
        QTest::addRow("empty") << "" << false;
    }
    void hasDrivePart()
    {
        QFETCH(QString, path);
        QFETCH(bool, expected);
        QCOMPARE(pathsyntax::hasDrivePart(path), expected);
    }

    void fileNames_ignoreCase() { QCOMPARE(pathsyntax::fileNameCase(), Qt::CaseInsensitive); }
};

// Plain string checks need no application object, so this main creates none.
QTEST_APPLESS_MAIN(TestPathSyntaxWindows)
#include "TestPathSyntaxWindows.moc"
