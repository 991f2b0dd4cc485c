/*
 * Keeps a line edit's text storable by passing it through a validator that strips forbidden
 * characters, and carries the selection across focus changes.
 */
#include "settings/options/SoundNameEdit.h"

#include <QValidator>

namespace {

bool forbidden(QChar c)
{
    return c == QLatin1Char('|') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

class SettingsTextValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override
    {
        // Rewriting the input and accepting it keeps the rest of a paste: "a|b" becomes "ab"
        // instead of being refused whole.
        input = TSoundNameEdit::acceptable(input, &pos);
        return Acceptable;
    }
};

} // namespace

TSoundNameEdit::TSoundNameEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new SettingsTextValidator(this));
}

QString TSoundNameEdit::acceptable(const QString& text, int* pos)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!forbidden(text.at(i)))
            out += text.at(i);
        else if (pos && i < *pos)
            --*pos;
    }
    return out;
}

void TSoundNameEdit::focusInEvent(QFocusEvent* event)
{
    // Read first, since the base handler may select everything on Tab; a start of -1 means no
    // selection, and the cursor is restored instead.
    const int start = selectionStart();
    const int length = selectedText().size();
    const int cursor = cursorPosition();
    QLineEdit::focusInEvent(event);
    if (start >= 0)
        setSelection(start, length);
    else
        setCursorPosition(cursor);
}

void TSoundNameEdit::focusOutEvent(QFocusEvent* event)
{
    // The base handler may drop the selection, so it is saved beforehand.
    const int start = selectionStart();
    const int length = selectedText().size();
    QLineEdit::focusOutEvent(event);
    if (start >= 0)
        setSelection(start, length);
}
