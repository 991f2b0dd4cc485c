#include "app/WindowImages.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>

namespace {

// Read as the PNG it is, which Qt decodes itself: a reader left to find the format asks every image
// plugin first, loading each plugin and the libraries it needs before the window shows.
QPixmap readPng(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace

QIcon imageListIcon(int index)
{
    static const char* const kImages[] = {"add", "remove", "edit", "save", "clear", "folder"};
    QIcon icon;
    for (int size : kImageListSizes)
        icon.addPixmap(readPng(QStringLiteral(":/images/%1x%1/%2.png").arg(size).arg(QLatin1String(kImages[index]))));
    return icon;
}

QIcon programIcon()
{
    // Every size is decoded when it is added and kept so for the program's life, and on X11 each
    // window hands all of them to the server: up to 128 pixels, enough for a 64-pixel icon at 2x.
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(readPng(QStringLiteral(":/icons/%1x%1/brevimo.png").arg(size)));
    return icon;
}

namespace {

// A number as QPixmap writes it into a cache key: its bytes in memory order, each low nibble first.
template <typename T> QString hexKey(T value)
{
    static const char digits[] = "0123456789abcdef";
    QString text;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        text += QLatin1Char(digits[bytes[i] & 0xf]);
        text += QLatin1Char(digits[bytes[i] >> 4]);
    }
    return text;
}

} // namespace

void preloadStyleImages()
{
    const QString frame = QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
    const QFileInfo info(frame);
    if (!info.exists())
        return;
    const QPixmap pixmap = readPng(frame);
    if (pixmap.isNull())
        return;
    // The pixel type of a pixmap made from a file: QPlatformPixmap::PixmapType, 0.
    const QString key = QStringLiteral("qt_pixmap") + info.absoluteFilePath() +
                        hexKey(uint(info.lastModified().toSecsSinceEpoch())) + hexKey(quint64(info.size())) +
                        hexKey(uint(0));
    QPixmapCache::insert(key, pixmap);
}
