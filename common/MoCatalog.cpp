/*
 * Parses .mo data into a hash from message id to text, checking table and string bounds before
 * reading behind them. load() empties the catalogue first and fills a local hash that is moved
 * into place only at the end, so a failure halfway leaves no messages.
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
    const auto size = quint64(data.size());
    // The header is seven 32-bit words; shorter data would let the reads below run past its end.
    if (size < 28)
        return false;
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    // Read as little-endian whatever the file's order, so a big-endian file shows the swapped
    // magic and selects the other reader in word().
    const quint32 magic = qFromLittleEndian<quint32>(bytes);
    if (magic != kMagic && magic != kMagicSwapped)
        return false;
    const bool little = magic == kMagic;
    auto word = [&](quint64 offset) -> quint32 {
        return little ? qFromLittleEndian<quint32>(bytes + offset) : qFromBigEndian<quint32>(bytes + offset);
    };
    const quint64 count = word(8);
    const quint64 originals = word(12);
    const quint64 translations = word(16);
    // A table entry is 8 bytes, length then offset. The sums are 64-bit, so large 32-bit values
    // cannot wrap round and pass.
    if (originals + count * 8 > size || translations + count * 8 > size)
        return false;

    auto string = [&](quint64 table, quint64 index, QByteArray* out) {
        const quint64 length = word(table + index * 8);
        const quint64 offset = word(table + index * 8 + 4);
        if (offset + length > size)
            return false;
        // A plural entry holds its forms one after another, separated by NUL; keep the first.
        QByteArray text(data.constData() + offset, qsizetype(length));
        // An id stored as "file", NUL, "files" is thus found under "file".
        const qsizetype nul = text.indexOf('\0');
        *out = nul < 0 ? text : text.left(nul);
        return true;
    };

    QHash<QByteArray, QString> messages;
    for (quint64 i = 0; i < count; ++i) {
        QByteArray id;
        QByteArray str;
        if (!string(originals, i, &id) || !string(translations, i, &str))
            return false;
        if (!id.isEmpty() && !str.isEmpty()) // the empty id holds the catalogue's header
            messages.insert(id, QString::fromUtf8(str));
    }
    m_messages = std::move(messages);
    return true;
}

bool MoCatalog::loadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return load(file.readAll());
}

QString MoCatalog::translate(const QByteArray& msgid) const
{
    return m_messages.value(msgid);
}
