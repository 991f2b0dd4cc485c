#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <optional>
#include <vector>

// The plural rule of a GNU gettext catalogue: how many forms a counted text has in the catalogue's
// language, and which of them a count takes. The catalogue's header gives it as
//
//     Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 ? 1 : 2);
//
// The expression is the part of C that gettext allows: n, decimal integers, parentheses, unary !, the
// operators * / % + - < <= > >= == != && || and ?:, with C's precedence. It is parsed once, into a
// tree of bounded depth and size, and evaluated in unsigned 64-bit arithmetic (as gettext does, so
// no value overflows into undefined behaviour), with && || ?: short-circuiting.
//
// The English rule (two forms, the first for one) stands in wherever the catalogue's rule fails: a
// header without the field or one that does not parse gives the English rule as a whole; a division
// or remainder by zero, or an index of nplurals or more, gives the English index for that count.
class PluralForms
{
public:
    // The English rule: nplurals=2; plural=(n != 1).
    PluralForms() = default;

    // Parses the value of a Plural-Forms field, "nplurals=N; plural=EXPR;" (spaces and the last ";"
    // optional). Empty when the value is malformed, nplurals lies outside 1..kMaxForms, or the
    // expression is longer than kMaxLength bytes or nests deeper than kMaxDepth.
    static std::optional<PluralForms> parse(QByteArrayView value);
    // The rule of a catalogue from its header (the translation of the empty msgid): its Plural-Forms
    // line, or the English rule when the header has none or its rule does not parse.
    static PluralForms fromHeader(QByteArrayView header);

    // nplurals: how many forms each counted text has.
    int count() const { return m_count; }
    // Which form the count n takes, 0 to count() - 1, or the English index (n == 1 ? 0 : 1) where
    // the expression fails for n; that may be 1 for a one-form rule. A negative count takes the
    // form of its magnitude (-1 minute, -5 minutes).
    int index(qint64 n) const;

    // The English index for n, also used by the fallbacks above.
    static int englishIndex(qint64 n);

    static constexpr int kMaxForms = 32;
    static constexpr qsizetype kMaxLength = 1024;
    static constexpr int kMaxDepth = 48;

private:
    enum class Op : quint8 {
        Number,
        N,
        Not,
        Mul,
        Div,
        Mod,
        Add,
        Sub,
        Less,
        LessEq,
        Greater,
        GreaterEq,
        Equal,
        NotEqual,
        And,
        Or,
        Choose
    };
    struct Node
    {
        Op op = Op::Number;
        quint64 value = 0; // of a Number
        int a = -1;        // operands: the condition and two branches for Choose
        int b = -1;
        int c = -1;
    };
    class Parser;

    std::optional<quint64> evaluate(int node, quint64 n) const;

    int m_count = 2;
    std::vector<Node> m_nodes; // empty for the English rule
    int m_root = -1;
};
