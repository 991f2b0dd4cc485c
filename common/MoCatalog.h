#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// A GNU gettext .mo catalogue held in memory: message id to translation, both UTF-8.
// Plural forms are not used by the program; for a plural entry the singular forms are kept.
class MoCatalog
{
public:
    // Parses .mo data of either byte order. Returns false, and holds nothing, when the data is not
    // a well-formed catalogue.
    bool load(const QByteArray& data);
    bool loadFile(const QString& path);

    bool isEmpty() const { return m_messages.isEmpty(); }
    // The translation of msgid, or a null string when the catalogue has none.
    QString translate(const QByteArray& msgid) const;

private:
    QHash<QByteArray, QString> m_messages;
};
