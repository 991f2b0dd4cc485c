#pragma once

// Starts reading the system's font configuration on a thread of its own, which ends once it is read;
// the first font that the window asks for then finds it there. Reading it is the larger part of the
// window's first font, and it needs no display, so main() starts it before it waits for the session
// bus. Where Qt's fonts do not come from fontconfig, it does nothing. Call it once, before the
// application object exists.
void startReadingFontConfiguration();
