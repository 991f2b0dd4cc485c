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

// Shows a modal message box with one OK button, owned by parent (none when null).
void showMessage(QWidget* parent, const Message& message);

void setAnswererForTesting(Answerer answerer);

} // namespace Dialogs
