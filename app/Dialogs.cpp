#include "app/Dialogs.h"

#include <QMessageBox>

namespace Dialogs {
namespace {

Answerer& answerer()
{
    static Answerer a;
    return a;
}

QMessageBox* makeBox(QWidget* parent, const Message& message)
{
    auto* box = new QMessageBox(message.icon == Icon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                                message.title, message.text, QMessageBox::Ok, parent);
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
    box->show();
}

void setAnswererForTesting(Answerer a)
{
    answerer() = std::move(a);
}

} // namespace Dialogs
