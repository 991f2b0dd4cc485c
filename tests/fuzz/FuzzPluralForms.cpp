// libFuzzer target for the plural rule of a catalogue: whatever its Plural-Forms field holds and
// whatever the count, parsing and choosing a form must neither crash, nor recurse without bound, nor
// divide by zero, and the form chosen is one the rule has, or the English one.
//
// The input's first line is the field's value ("nplurals=2; plural=(n != 1);"), each further line a
// count in decimal; a fixed set of counts is tried as well.
#include "common/PluralForms.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

QList<qint64> countsOf(const QByteArray& input)
{
    QList<qint64> counts = {0,
                            1,
                            2,
                            3,
                            4,
                            5,
                            11,
                            12,
                            21,
                            22,
                            101,
                            111,
                            1000,
                            -1,
                            -2,
                            1LL << 32,
                            std::numeric_limits<qint64>::max(),
                            std::numeric_limits<qint64>::min()};
    const QList<QByteArray> lines = input.split('\n');
    for (qsizetype i = 1; i < lines.size() && i <= 8; ++i) {
        bool ok = false;
        const qint64 n = lines[i].trimmed().toLongLong(&ok);
        if (ok)
            counts.append(n);
    }
    return counts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype end = input.indexOf('\n');
    const QByteArray value = end < 0 ? input : input.left(end);
    const QList<qint64> counts = countsOf(input);

    const std::optional<PluralForms> parsed = PluralForms::parse(value);
    const PluralForms forms = parsed.value_or(PluralForms());
    if (forms.count() < 1 || forms.count() > PluralForms::kMaxForms || (!parsed && forms.count() != 2))
        std::abort();

    // The same text in a catalogue's header, among other fields, gives the same rule.
    const PluralForms fromHeader =
        PluralForms::fromHeader("Content-Type: text/plain; charset=UTF-8\nPlural-Forms: " + value + "\nX-Other: 1\n");
    const std::optional<PluralForms> again = PluralForms::parse(value);
    if (fromHeader.count() != forms.count() || again.has_value() != parsed.has_value())
        std::abort();

    for (qint64 n : counts) {
        const int index = forms.index(n);
        if (index < 0 || (index >= forms.count() && index != PluralForms::englishIndex(n)))
            std::abort();
        if (!parsed && index != PluralForms::englishIndex(n))
            std::abort();
        if (fromHeader.index(n) != index || again.value_or(PluralForms()).index(n) != index)
            std::abort();
        // Only the magnitude counts.
        if (n != std::numeric_limits<qint64>::min() && forms.index(-n) != index)
            std::abort();
    }
    return 0;
}
