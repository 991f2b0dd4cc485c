/*
 * Opens message and question boxes without blocking: callers continue at once and get the outcome
 * through a callback. Each function first looks for an installed test answerer, which replaces the
 * box and makes the callback run before the call returns. Otherwise the box is shown, reports
 * through its finished signal and deletes itself on closing.
 */
#include "app/Dialogs.h"

#include "common/ProgramTitle.h"

#include <QMessageBox>

namespace Dialogs {
namespace {

// The function is created on first use and returned by reference, so the setter can assign through
// it.
Answerer& answerer()
{
    static Answerer a;
    return a;
}

QuestionAnswerer& questionAnswerer()
{
    static QuestionAnswerer a;
    return a;
}

// A box without a title of its own carries the program's name.
QString titleOf(const Message& message)
{
    return message.title.isEmpty() ? programTitle() : message.title;
}

QMessageBox* makeBox(QWidget* parent, const Message& message)
{
    // Only Icon::Error gets a symbol; anything else shows none.
    auto* box = new QMessageBox(message.icon == Icon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                                titleOf(message), message.text, QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("messageBox"));
    // What the program shows in a box is never markup, whoever wrote it.
    box->setTextFormat(Qt::PlainText);
    return box;
}

} // namespace

void showMessage(QWidget* parent, const Message& message, std::function<void()> dismissed)
{
    if (answerer()) {
        answerer()(message);
        if (dismissed)
            dismissed();
        return;
    }
    QMessageBox* box = makeBox(parent, message);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    if (dismissed)
        QObject::connect(box, &QDialog::finished, box, [dismissed = std::move(dismissed)] { dismissed(); });
    // show() starts no event loop of its own, so work that depends on the dismissal belongs in the
    // callback.
    box->show();
}

void askQuestion(QWidget* parent, const Message& message, std::function<void(bool yes)> answered)
{
    if (questionAnswerer()) {
        const bool yes = questionAnswerer()(message);
        if (answered)
            answered(yes);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Question, titleOf(message), message.text,
                                QMessageBox::Yes | QMessageBox::No, parent);
    box->setObjectName(QStringLiteral("questionBox"));
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(QMessageBox::No);
    // Escape and the close button count as a click on No, so they reach the handler below as
    // false.
    box->setEscapeButton(QMessageBox::No);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    QObject::connect(box, &QDialog::finished, box, [box, answered = std::move(answered)] {
        // The box still exists while finished is emitted, so its buttons can be compared. Whatever
        // is not Yes counts as no.
        if (answered)
            answered(box->clickedButton() == box->button(QMessageBox::Yes));
    });
    box->show();
}

void setQuestionAnswererForTesting(QuestionAnswerer a)
{
    // Passing an empty function brings the real boxes back.
    questionAnswerer() = std::move(a);
}

void setAnswererForTesting(Answerer a)
{
    answerer() = std::move(a);
}

} // namespace Dialogs
