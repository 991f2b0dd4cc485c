#pragma once

#include <functional>

class QWidget;

// Runs `then` once, on the event loop's turn after `window` has first been painted, so that work
// which may take a while (loading the audio library, decoding icons) comes after the user sees the
// window. A window that is not painted within `boundMs` (shown minimised, say) runs it then.
void afterFirstPaint(QWidget& window, std::function<void()> then, int boundMs = 1000);
