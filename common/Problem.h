#pragma once

#include <QString>

// A message about bad input that is translated only when it is shown, so that text can be read
// before the catalogues are found: text is the untranslated message with at most one "%s", filled
// with argument.
struct Problem
{
    QString text;
    QString argument;

    bool isEmpty() const { return text.isEmpty(); }
    // The message in the user's language.
    QString message() const;
};
