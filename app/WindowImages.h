#pragma once

#include <QIcon>

// The pictures of the windows, each with an image for every scale a screen may have, so that none
// is drawn from a smaller one blown up: the image list's six at 16 x 16 pixels, drawn again at 24 and
// 32 for 1.5x and 2x (data/make_images.py), and the program's icon in its hicolor sizes.

// Image index of the image list: 0 a green plus, 1 a red minus, 2 a pencil, 3 a floppy disk, 4 a red
// cross, 5 an open yellow folder.
QIcon imageListIcon(int index);

// The program's icon, for its windows and its notifications.
QIcon programIcon();

// The sizes of the image list's images: 1x, 1.5x and 2x.
inline constexpr int kImageListSizes[] = {16, 24, 32};

// Qt's Fusion style draws a group box's frame from an image of its own, which it reads with a reader
// that asks every image plugin (JPEG, GIF, ICO...) whether it can read it, loading each plugin and
// the libraries behind it while the window first paints. Read as the PNG it is, the image is put
// where Fusion looks for it first (the pixmap cache, under the key that QPixmap gives a file), so
// that no plugin is loaded for it. Call once, before the first window paints; where Qt names the
// image otherwise, nothing changes but that Fusion reads it itself.
void preloadStyleImages();
