#pragma once

#include "common/PluralForms.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// A GNU gettext .mo catalogue held in memory: message id to translation, both UTF-8, and the forms of
// the counted texts with the catalogue's plural rule.
class MoCatalog
{
public:
    // Parses .mo data of either byte order. Returns false, and holds nothing (the English plural
    // rule), when the data is not a well-formed catalogue. The header's Plural-Forms is parsed here,
    // once; a catalogue without one, or with one that does not parse, counts by the English rule.
    bool load(const QByteArray& data);
    bool loadFile(const QString& path);

    bool isEmpty() const { return m_messages.isEmpty(); }
    // The translation of msgid, or a null string when the catalogue has none. For a counted text,
    // msgid is its singular and the translation its first form.
    QString translate(const QByteArray& msgid) const;
    // The form of the counted text msgid (its singular) that the count n takes by the catalogue's
    // plural rule, or a null string when the catalogue has no such entry or the entry lacks that form
    // (or leaves it empty).
    QString translatePlural(const QByteArray& msgid, qint64 n) const;

    const PluralForms& pluralForms() const { return m_pluralForms; }

private:
    QHash<QByteArray, QString> m_messages;
    QHash<QByteArray, QStringList> m_plurals; // the forms of each counted text, by its singular
    PluralForms m_pluralForms;
};
