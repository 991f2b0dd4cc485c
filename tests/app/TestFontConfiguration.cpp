// The font configuration read beside the application's start, as main() reads it: the application's
// own first font, loaded while the thread may still be reading, finds the same fonts.
#include "app/platform/FontConfiguration.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QtTest>

class TestFontConfiguration : public QObject
{
    Q_OBJECT
private slots:
    void readBeforeTheApplication_itsFontsAreTheSystemsFonts()
    {
        // The faces that the test set-up installs.
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")));
        QFont tahoma(QStringLiteral("Tahoma"));
        tahoma.setPointSize(8);
        QLabel label(QStringLiteral("01:23:45"));
        label.setFont(tahoma);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QVERIFY(QFontDatabase::families().contains(QFontInfo(label.font()).family()));
        QVERIFY(label.fontMetrics().horizontalAdvance(label.text()) > 0);
    }
};

int main(int argc, char** argv)
{
    startReadingFontConfiguration();
    QApplication app(argc, argv);
    TestFontConfiguration test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestFontConfiguration.moc"
