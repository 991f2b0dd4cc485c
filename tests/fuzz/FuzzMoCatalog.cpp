// libFuzzer target for the .mo catalogue reader: whatever a catalogue file holds, reading it must
// neither crash nor read outside the data, and a refused file must leave nothing of an earlier
// catalogue behind. The plural rule has a target of its own (FuzzPluralForms.cpp).
#include "common/MoCatalog.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A little-endian catalogue with the single entry "Warning" -> "Warnung", built here so that the
// reader's acceptance of a plain catalogue is checked on every input as well.
QByteArray knownCatalogue()
{
    const QByteArray id = "Warning";
    const QByteArray str = "Warnung";
    const quint32 originals = 28;
    const quint32 translations = originals + 8;
    const quint32 idOffset = translations + 8;
    const quint32 strOffset = idOffset + quint32(id.size()) + 1;
    QByteArray data;
    for (quint32 word : {0x950412deu, 0u, 1u, originals, translations, 0u, 0u, quint32(id.size()), idOffset,
                         quint32(str.size()), strOffset}) {
        char bytes[4];
        qToLittleEndian(word, bytes);
        data.append(bytes, 4);
    }
    return data + id + '\0' + str + '\0';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Not copied: libFuzzer's buffer ends exactly at size, so a read past the end is caught.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    MoCatalog fresh;
    const bool loaded = fresh.load(bytes);
    if (!loaded && !fresh.isEmpty())
        std::abort();

    // The same data over a catalogue that held another one: the same outcome, nothing stale.
    static const QByteArray known = knownCatalogue();
    MoCatalog reused;
    if (!reused.load(known) || reused.translate("Warning") != QStringLiteral("Warnung"))
        std::abort();
    if (reused.load(bytes) != loaded)
        std::abort();
    if (reused.translate("Warning") != fresh.translate("Warning"))
        std::abort();
    if (!loaded && !reused.translate("Warning").isNull())
        std::abort();

    // Any id, including ones cut from the data itself, is looked up safely, also as a counted text,
    // and a form is one of the rule's or the English one.
    for (qsizetype length : {0, 1, 4, 16}) {
        const QByteArray id = bytes.left(length);
        if (fresh.translate(id) != reused.translate(id))
            std::abort();
        for (qint64 n : {0, 1, 2, 5, 22, 111})
            if (fresh.translatePlural(id, n) != reused.translatePlural(id, n))
                std::abort();
    }
    for (qint64 n : {0, 1, 2, 5, 22, 111}) {
        const int index = fresh.pluralForms().index(n);
        if (index < 0 || (index >= fresh.pluralForms().count() && index != PluralForms::englishIndex(n)))
            std::abort();
    }
    return 0;
}
