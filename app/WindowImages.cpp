#include "app/WindowImages.h"

#include <QImageReader>
#include <QPixmap>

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
