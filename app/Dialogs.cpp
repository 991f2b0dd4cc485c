#include "app/Dialogs.h"

#include <QMessageBox>

namespace Dialogs {
namespace {

Answerer& answerer()
{
    static Answerer a;
    return a;
}

} // namespace

void showMessage(QWidget* parent, const Message& message)
{
    if (answerer()) {
        answerer()(message);
        return;
    }
    QMessageBox box(message.icon == Icon::Error ? QMessageBox::Critical : QMessageBox::NoIcon, message.title,
                    message.text, QMessageBox::Ok, parent);
    // The texts name files and captions as the user typed them; a box would take "<b>" for markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void setAnswererForTesting(Answerer a)
{
    answerer() = std::move(a);
}

} // namespace Dialogs
