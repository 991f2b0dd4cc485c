/*
 * Passes attention requests to Qt; modal declarations do nothing.
 */
#include "app/platform/WindowSystem.h"

#include <QApplication>

void askForAttention(QWidget& window)
{
    // Without a duration, this lasts until activation.
    QApplication::alert(&window);
}

void declareModalDialog(QWidget&) {}
