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
    QString title; // empty: the program's name
    QString text;
    Icon icon = Icon::None;
};

using Answerer = std::function<void(const Message&)>;

// Opens a message box with one OK button, owned by parent (none when null), and returns at once.
// The box is modal to its parent's window (to the application without one) and deletes itself when
// dismissed; dismissed, when given, runs then (with an answerer, right after it).
void showMessage(QWidget* parent, const Message& message, std::function<void()> dismissed = {});

// Opens a question box with Yes and No buttons, modal to parent's window, and returns at once;
// answered runs with the user's answer when it is dismissed (Escape and the close button say no).
void askQuestion(QWidget* parent, const Message& message, std::function<void(bool yes)> answered);

void setAnswererForTesting(Answerer answerer);
// Tests answer questions with this: it receives what would have been asked and returns the answer.
using QuestionAnswerer = std::function<bool(const Message&)>;
void setQuestionAnswererForTesting(QuestionAnswerer answerer);

} // namespace Dialogs
