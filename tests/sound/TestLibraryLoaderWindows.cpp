/*
 * Loads each SDL library under the name the program itself uses and looks up one real function in
 * it, so a wrong name or an unusable library fails here.
 */
#include "sound/LibraryLoader.h"

#include <QTest>

// SDL2 and SDL2_mixer as the portable folder ships them, found by the Windows loader's search
// (the program's folder, then PATH).
class TestLibraryLoaderWindows : public QObject
{
    Q_OBJECT

private slots:
    void library_loadsWithItsFunctions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("function");
        QTest::addRow("SDL2") << QString::fromLatin1(library::kSdl) << "SDL_InitSubSystem";
        QTest::addRow("SDL2_mixer") << QString::fromLatin1(library::kMixer) << "Mix_OpenAudioDevice";
    }
    void library_loadsWithItsFunctions()
    {
        QFETCH(QString, name);
        QFETCH(QString, function);
        void* handle = library::open(name.toLatin1().constData());
        QVERIFY2(handle, qPrintable(name));
        QVERIFY(library::symbol(handle, function.toLatin1().constData()));
        // A lookup that gave back something for any name would pass the check above, so an
        // invented name has to give null.
        QVERIFY(!library::symbol(handle, "NoSuchFunction"));
    }

    void missingLibrary_isNull() { QVERIFY(!library::open("brevimo-no-such-library.dll")); }
};

QTEST_APPLESS_MAIN(TestLibraryLoaderWindows)
#include "TestLibraryLoaderWindows.moc"
