#pragma once

#include <QLineEdit>

// An edit for a caption or a sound name as the settings file stores them. It refuses "|" and line
// breaks, typed or pasted, which the file cannot carry; it does not select its whole text when it
// gets the focus, and it keeps its selection when it loses it.
class TSoundNameEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TSoundNameEdit(QWidget* parent = nullptr);

    // Removes what the settings file cannot carry; pos follows the text it stood in.
    static QString acceptable(const QString& text, int* pos = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
