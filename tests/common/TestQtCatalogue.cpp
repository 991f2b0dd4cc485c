/*
 * Installs Qt's translation files by language name and reads the effect off real widgets: the
 * Cancel button of a dialog box and the first entry of a line edit's context menu.
 * installQtCatalogue() returns the path of the file it took, or an empty string if none fits, so
 * the tests compare both the file chosen and the text shown. The installed catalogue acts on the
 * whole application, which is why cleanup() runs after every test and data row.
 */
#include "common/QtCatalogue.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Qt's own catalogues where the program's Qt looks for them, chosen by the program's language rule,
// and what they change on screen. On Linux they are the system's (qt6-translations-l10n); on Windows
// the portable folder's translations/, which its qt.conf (Prefix=.) points Qt at, holding the
// catalogues of the program's languages only: the test runs from such a folder.
class TestQtCatalogue : public QObject
{
    Q_OBJECT

    static QString cancelText()
    {
        // Built anew at each call, so the button's text comes from the catalogue installed at that
        // moment.
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        return buttons.button(QDialogButtonBox::Cancel)->text();
    }
    static QString firstEditMenuEntry()
    {
        QLineEdit edit;
        // The caller owns the menu. Declared after the line edit, it is destroyed before it.
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        return menu->actions().constFirst()->text().section(QLatin1Char('\t'), 0, 0); // without the shortcut
    }

private slots:
    void cleanup() { installQtCatalogue(QString()); }

    void folder_isWhereTheProgramsQtKeepsItsCatalogues()
    {
#ifdef Q_OS_WIN
        const QString expected = QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
#else
        const QString expected = QStringLiteral("/usr/share/qt6/translations");
#endif
        // canonicalPath() resolves links and "..", so two spellings of one folder are equal. It is
        // empty for a folder that does not exist, so two missing folders would be equal too; the
        // check for qtbase_fr.qm rules that out.
        QCOMPARE(QDir(qtCatalogueFolder()).canonicalPath(), QDir(expected).canonicalPath());
        QVERIFY(QFileInfo::exists(expected + QStringLiteral("/qtbase_fr.qm")));
    }

    void install_qtCatalogue_translatesQtTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("undo");
        // No file is expected under the full name fr_FR, so the two letters decide; pt_BR below is
        // found by its full name.
        QTest::addRow("two letters") << "fr_FR"
                                     << "qtbase_fr.qm"
                                     << "Annuler"
                                     << "&Annuler";
        QTest::addRow("full name") << "pt_BR"
                                   << "qtbase_pt_BR.qm"
                                   << "Cancelar"
                                   << "&Desfazer";
        QTest::addRow("language only") << "de"
                                       << "qtbase_de.qm"
                                       << "Abbrechen"
                                       << "&Rückgängig";
        QTest::addRow("no catalogue") << "xx_YY"
                                      << ""
                                      << "Cancel"
                                      << "&Undo";
        QTest::addRow("C locale") << "C"
                                  << ""
                                  << "Cancel"
                                  << "&Undo";
    }
    void install_qtCatalogue_translatesQtTexts()
    {
        QFETCH(QString, language);
        QFETCH(QString, file);
        QFETCH(QString, cancel);
        QFETCH(QString, undo);
        const QString installed = installQtCatalogue(language);
        // Only the file name is compared, since the folder differs between platforms:
        // ".../qtbase_fr.qm" gives "qtbase_fr.qm".
        QCOMPARE(installed.isEmpty() ? QString() : installed.section(QLatin1Char('/'), -1), file);
        QCOMPARE(cancelText(), cancel);
        QCOMPARE(firstEditMenuEntry(), undo);
    }

    void install_fullNameBeforeTwoLetters()
    {
        QTemporaryDir dir;
        const QString system = qtCatalogueFolder();
        // The French file is stored under the Swiss German name on purpose: "Annuler" then proves
        // that qtbase_de_CH.qm was loaded and not qtbase_de.qm, which would say "Abbrechen".
        QVERIFY(QFile::copy(system + QStringLiteral("/qtbase_fr.qm"), dir.filePath(QStringLiteral("qtbase_de_CH.qm"))));
        QVERIFY(QFile::copy(system + QStringLiteral("/qtbase_de.qm"), dir.filePath(QStringLiteral("qtbase_de.qm"))));
        QCOMPARE(installQtCatalogue(QStringLiteral("de_CH"), dir.path()),
                 dir.filePath(QStringLiteral("qtbase_de_CH.qm")));
        QCOMPARE(cancelText(), QStringLiteral("Annuler"));
        // The folder has no qtbase_de_AT.qm, so the same folder now yields the two-letter file.
        QCOMPARE(installQtCatalogue(QStringLiteral("de_AT"), dir.path()), dir.filePath(QStringLiteral("qtbase_de.qm")));
        QCOMPARE(cancelText(), QStringLiteral("Abbrechen"));
    }

    void install_again_replacesTheEarlierCatalogue()
    {
        QVERIFY(!installQtCatalogue(QStringLiteral("fr")).isEmpty());
        QVERIFY(!installQtCatalogue(QStringLiteral("de")).isEmpty());
        QCOMPARE(cancelText(), QStringLiteral("Abbrechen"));
#ifdef Q_OS_WIN
        // The portable folder has no English catalogue: Qt's own texts are English.
        QCOMPARE(installQtCatalogue(QStringLiteral("en_GB")), QString());
#else
        QVERIFY(installQtCatalogue(QStringLiteral("en_GB")).endsWith(QStringLiteral("qtbase_en.qm")));
#endif
        // The German catalogue must be gone even where no English file took its place; otherwise
        // this would still read "Abbrechen".
        QCOMPARE(cancelText(), QStringLiteral("Cancel"));
    }
};

QTEST_MAIN(TestQtCatalogue)
#include "TestQtCatalogue.moc"
