/*
 * Reads a compiled GNU gettext catalogue into two hash tables, one for plain and one for counted
 * texts, both keyed by the UTF-8 bytes of the source text. load() checks the header and the bounds
 * of each string before copying it. The two lookups return a null string when they have no
 * translation, which tells the caller to use the source text.
 */
#include "common/MoCatalog.h"

#include <QFile>
#include <QtEndian>

namespace {

constexpr quint32 kMagic = 0x950412de;
constexpr quint32 kMagicSwapped = 0xde120495;

} // namespace

bool MoCatalog::load(const QByteArray& data)
{
    m_messages.clear();
    m_plurals.clear();
    m_pluralForms = PluralForms();
    const auto size = quint64(data.size());
    if (size < 28)
        return false;
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const quint32 magic = qFromLittleEndian<quint32>(bytes);
    if (magic != kMagic && magic != kMagicSwapped)
        return false;
    // The file may be in either byte order; the magic number, read as little-endian, tells which.
    const bool little = magic == kMagic;
    auto word = [&](quint64 offset) -> quint32 {
        return little ? qFromLittleEndian<quint32>(bytes + offset) : qFromBigEndian<quint32>(bytes + offset);
    };
    const quint64 count = word(8);
    const quint64 originals = word(12);
    const quint64 translations = word(16);
    // Each table entry takes 8 bytes, a length and an offset. The sums are 64-bit, so 32-bit
    // values from the file cannot wrap past the check.
    if (originals + count * 8 > size || translations + count * 8 > size)
        return false;

    auto string = [&](quint64 table, quint64 index, QByteArray* out) {
        const quint64 length = word(table + index * 8);
        const quint64 offset = word(table + index * 8 + 4);
        if (offset + length > size)
            return false;
        *out = QByteArray(data.constData() + offset, qsizetype(length));
        return true;
    };

    // Filled apart and moved in at the end, so that a bad entry leaves the catalogue empty, not
    // half read.
    QHash<QByteArray, QString> messages;
    QHash<QByteArray, QStringList> plurals;
    QByteArray header;
    for (quint64 i = 0; i < count; ++i) {
        QByteArray id;
        QByteArray str;
        if (!string(originals, i, &id) || !string(translations, i, &str))
            return false;
        if (id.isEmpty()) { // the empty id holds the catalogue's header
            header = str;
            continue;
        }
        // A counted text's id is its singular and plural, its translation the forms, each pair
        // separated by NUL; it is looked up by the singular.
        const qsizetype idEnd = id.indexOf('\0');
        if (idEnd >= 0) {
            id.truncate(idEnd);
            QStringList forms;
            for (const QByteArray& form : str.split('\0'))
                forms.append(QString::fromUtf8(form));
            if (!id.isEmpty())
                plurals.insert(id, forms);
        }
        // The first form of a counted text also serves translate().
        const qsizetype strEnd = str.indexOf('\0');
        if (strEnd >= 0)
            str.truncate(strEnd);
        // An untranslated entry is left out, so that its lookup gives null and not an empty text.
        if (!id.isEmpty() && !str.isEmpty())
            messages.insert(id, QString::fromUtf8(str));
    }
    m_messages = std::move(messages);
    m_plurals = std::move(plurals);
    m_pluralForms = PluralForms::fromHeader(header);
    return true;
}

bool MoCatalog::loadFile(const QString& path)
{
    QFile file(path);
    // Returns before load() clears anything, so what was read earlier stays.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return load(file.readAll());
}

QString MoCatalog::translate(const QByteArray& msgid) const
{
    return m_messages.value(msgid);
}

QString MoCatalog::translatePlural(const QByteArray& msgid, qint64 n) const
{
    const auto it = m_plurals.constFind(msgid);
    if (it == m_plurals.constEnd())
        return QString();
    const int index = m_pluralForms.index(n);
    // The plural rule may ask for a form that the entry lacks: index 2 with two forms gives null.
    if (index >= it->size() || it->at(index).isEmpty())
        return QString();
    return it->at(index);
}
