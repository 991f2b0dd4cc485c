#pragma once

#include <QString>

#include <functional>

class QWidget;

// The program's message boxes. Tests install an answerer, and then no box is shown: the answerer
// receives what would have been shown and the call returns at once.
namespace Dialogs {

enum class Icon { None, Error };

struct Message
{
    QString title; // empty: the platform's default title
    QString text;
    Icon icon = Icon::None;
};

using Answerer = std::function<void(const Message&)>;

// Opens a message box with one OK button, owned by parent (none when null), and returns at once.
// The box is modal to its parent's window (to the application without one) and deletes itself when
// dismissed; dismissed, when given, runs then (with an answerer, right after it).
void showMessage(QWidget* parent, const Message& message, std::function<void()> dismissed = {});

void setAnswererForTesting(Answerer answerer);

} // namespace Dialogs
