#include "app/WindowImages.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QTest>

namespace {

// The image plugins that this process has loaded.
QStringList imagePlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("no /proc/self/maps");
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains("/imageformats/")) {
            const QString path = QString::fromUtf8(line.mid(line.lastIndexOf(' ') + 1));
            if (!found.contains(path))
                found << path;
        }
    return found;
}

} // namespace

// The window's first paint loads no image plugin for the style's own pictures.
class TestStyleImages : public QObject
{
    Q_OBJECT

private slots:
    void groupBoxFrame_drawnWithoutAnImagePlugin()
    {
        QVERIFY(imagePlugins().isEmpty());
        preloadStyleImages();
        QGroupBox box(QStringLiteral("Quick Timer"));
        box.resize(120, 80);
        const QImage drawn = box.grab().toImage();
        QVERIFY(!drawn.isNull());
        QCOMPARE(imagePlugins(), QStringList());
    }
};

// In the Fusion style, as every test runs (QT_STYLE_OVERRIDE).
QTEST_MAIN(TestStyleImages)
#include "TestStyleImages.moc"
