#include "app/platform/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

#include <thread>

void startReadingFontConfiguration()
{
    // Qt asks for fontconfig's default configuration as it loads its first font: it is read once per
    // process, and whoever asks while it is being read reads it too (and keeps one of the two), so
    // the thread's race with Qt is harmless.
    std::thread([] { FcInit(); }).detach();
}
