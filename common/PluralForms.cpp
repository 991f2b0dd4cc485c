/*
 * Turns a catalogue's plural rule into a small expression tree and picks a count's form by walking
 * it. fromHeader finds the field's line and hands its value to parse, which splits it into fields
 * and has the parser build the nodes, operands before the operators that use them, in one vector
 * linked by index. index evaluates that tree from its root for the count's magnitude. Where parse
 * yields nothing, fromHeader substitutes a default object, whose lack of nodes tells index to
 * count by the English rule.
 */
#include "common/PluralForms.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cctype>

// A recursive descent over the expression's text. Every way down (a parenthesis, a "!", a "?:")
// counts against kMaxDepth, and so does the height of every node made, so that neither the parser
// nor the evaluation that walks the tree can recurse without bound, whatever the text.
class PluralForms::Parser
{
public:
    explicit Parser(QByteArrayView text) : m_text(text) {}

    // The tree of the whole text, or false when the text is not one expression.
    bool parse(std::vector<Node>* nodes, int* root)
    {
        const int top = ternary();
        skipSpaces();
        // Text left over means that it was not one expression: "n 2" stops after n, with the 2
        // still unread.
        if (top < 0 || m_pos != m_text.size())
            return false;
        *nodes = std::move(m_nodes);
        *root = top;
        return true;
    }

private:
    struct Binary
    {
        const char* token;
        Op op;
        int precedence;
    };
    // Each token before those that are its prefixes ("<=" before "<").
    static constexpr Binary kBinaries[] = {
        {"||", Op::Or, 1},     {"&&", Op::And, 2},       {"==", Op::Equal, 3}, {"!=", Op::NotEqual, 3},
        {"<=", Op::LessEq, 4}, {">=", Op::GreaterEq, 4}, {"<", Op::Less, 4},   {">", Op::Greater, 4},
        {"+", Op::Add, 5},     {"-", Op::Sub, 5},        {"*", Op::Mul, 6},    {"/", Op::Div, 6},
        {"%", Op::Mod, 6},
    };

    void skipSpaces()
    {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t'))
            ++m_pos;
    }
    bool take(char c)
    {
        skipSpaces();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // Leaves the token unread, so that binary() can hand an operator of lower precedence back to
    // its caller.
    const Binary* peekBinary()
    {
        skipSpaces();
        const QByteArrayView rest = m_text.sliced(m_pos);
        for (const Binary& binary : kBinaries) {
            if (rest.startsWith(QByteArrayView(binary.token)))
                return &binary;
        }
        return nullptr;
    }

    // Adds a node and returns its index, or -1 when the tree would grow too high. The height needs
    // its own bound because a chain such as n+n+n deepens the tree without nesting the parser: 48
    // terms reach height 48, and a 49th is refused.
    int make(Op op, quint64 value, int a = -1, int b = -1, int c = -1)
    {
        int height = 1;
        for (int child : {a, b, c}) {
            if (child >= 0)
                height = std::max(height, m_heights[size_t(child)] + 1);
        }
        if (height > kMaxDepth)
            return -1;
        m_nodes.push_back(Node{op, value, a, b, c});
        m_heights.push_back(height);
        return int(m_nodes.size()) - 1;
    }

    // condition ? a : b, right-associative, below every binary operator.
    int ternary()
    {
        // Returning here without lowering m_depth again is harmless: the -1 passes up through
        // every caller and ends the whole parse.
        if (++m_depth > kMaxDepth)
            return -1;
        int result = binary(1);
        if (result >= 0 && take('?')) {
            const int a = ternary();
            // The last branch takes in a further "?:", so a ? b : c ? d : e groups as a ? b : (c ?
            // d : e).
            const int b = a >= 0 && take(':') ? ternary() : -1;
            result = b >= 0 ? make(Op::Choose, 0, result, a, b) : -1;
        }
        --m_depth;
        return result;
    }

    // Precedence climbing: the binary operators of at least minPrecedence, left-associative.
    int binary(int minPrecedence)
    {
        int left = unary();
        while (left >= 0) {
            const Binary* op = peekBinary();
            if (!op || op->precedence < minPrecedence)
                break;
            m_pos += qsizetype(qstrlen(op->token));
            // Asking for a higher precedence on the right groups equals to the left: in 5-3-1 the
            // inner call returns 3 at the second "-", giving (5-3)-1. It also bounds this
            // recursion, as no operator lies above 6.
            const int right = binary(op->precedence + 1);
            left = right >= 0 ? make(op->op, 0, left, right) : -1;
        }
        return left;
    }

    int unary()
    {
        skipSpaces();
        if (m_pos < m_text.size() && m_text[m_pos] == '!' && !(m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '=')) {
            ++m_pos;
            if (++m_depth > kMaxDepth)
                return -1;
            // The operand is a unary, not a binary expression, so !n%10 means (!n)%10.
            const int operand = unary();
            --m_depth;
            return operand >= 0 ? make(Op::Not, 0, operand) : -1;
        }
        return primary();
    }

    int primary()
    {
        skipSpaces();
        if (m_pos >= m_text.size())
            return -1;
        const char c = m_text[m_pos];
        if (c == '(') {
            ++m_pos;
            const int inner = ternary();
            return inner >= 0 && take(')') ? inner : -1;
        }
        if (c == 'n') {
            ++m_pos;
            // "n" is a whole name: "nn" or "n2" is some other identifier, which the rule cannot hold.
            if (m_pos < m_text.size() && (std::isalnum(uchar(m_text[m_pos])) || m_text[m_pos] == '_'))
                return -1;
            return make(Op::N, 0);
        }
        if (c >= '0' && c <= '9') {
            quint64 value = 0;
            while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') {
                const quint64 digit = quint64(m_text[m_pos] - '0');
                // Tests before multiplying, as the sum would wrap silently. After
                // 1844674407370955161 a digit 5 still fits, giving the largest 64-bit value, while
                // a 6 is refused.
                if (value > (~quint64(0) - digit) / 10)
                    return -1;
                value = value * 10 + digit;
                ++m_pos;
            }
            return make(Op::Number, value);
        }
        return -1;
    }

    // A view only: the text must outlive the parser.
    QByteArrayView m_text;
    qsizetype m_pos = 0;
    int m_depth = 0;
    // Operands precede their operator, so the root is the last node.
    std::vector<Node> m_nodes;
    std::vector<int> m_heights; // of each node, for the bound
};

std::optional<PluralForms> PluralForms::parse(QByteArrayView value)
{
    std::optional<int> count;
    std::optional<QByteArray> expression;
    // Fields "name=value" separated by ";"; an empty field (after the last ";") is allowed.
    const QList<QByteArray> fields = value.toByteArray().split(';');
    for (const QByteArray& raw : fields) {
        const QByteArray field = raw.trimmed();
        if (field.isEmpty())
            continue;
        // The first "=" ends the name, so "plural=n==1" keeps "n==1" whole as its text.
        const qsizetype equals = field.indexOf('=');
        if (equals < 0)
            return std::nullopt;
        const QByteArray name = field.left(equals).trimmed();
        const QByteArray text = field.mid(equals + 1).trimmed();
        if (name == "nplurals" && !count) {
            bool ok = false;
            const int parsed = text.toInt(&ok, 10);
            if (!ok || parsed < 1 || parsed > kMaxForms || text.startsWith('+'))
                return std::nullopt;
            count = parsed;
        } else if (name == "plural" && !expression) {
            expression = text;
        } else {
            // A repeated field ends up here as well as an unknown one, since each name is accepted
            // just while its value is unset.
            return std::nullopt;
        }
    }
    if (!count || !expression || expression->size() > kMaxLength)
        return std::nullopt;

    PluralForms forms;
    if (!Parser(*expression).parse(&forms.m_nodes, &forms.m_root))
        return std::nullopt;
    forms.m_count = *count;
    return forms;
}

PluralForms PluralForms::fromHeader(QByteArrayView header)
{
    static constexpr QByteArrayView kField = "Plural-Forms:";
    qsizetype start = 0;
    while (start < header.size()) {
        qsizetype end = header.indexOf('\n', start);
        if (end < 0)
            end = header.size();
        const QByteArrayView line = header.sliced(start, end - start);
        // The first line with the field decides, even if its rule fails to parse; later lines are
        // not tried.
        if (line.startsWith(kField))
            return parse(line.sliced(kField.size())).value_or(PluralForms());
        start = end + 1;
    }
    return PluralForms();
}

int PluralForms::englishIndex(qint64 n)
{
    return n == 1 || n == -1 ? 0 : 1;
}

int PluralForms::index(qint64 n) const
{
    if (m_nodes.empty())
        return englishIndex(n);
    // Negating after the conversion to unsigned also holds for the lowest qint64, whose magnitude
    // no qint64 can represent.
    const quint64 magnitude = n < 0 ? 0 - quint64(n) : quint64(n);
    const std::optional<quint64> result = evaluate(m_root, magnitude);
    // With nplurals=2 and plural=n, the count 5 gives 5, which is no form, so the English index 1
    // is used.
    if (!result || *result >= quint64(m_count))
        return englishIndex(n);
    return int(*result);
}

// An empty result means a division or remainder by zero in a part that was evaluated, and it
// passes up to index. The recursion goes no deeper than the height that make() allowed.
std::optional<quint64> PluralForms::evaluate(int index, quint64 n) const
{
    const Node& node = m_nodes[size_t(index)];
    if (node.op == Op::Number)
        return node.value;
    if (node.op == Op::N)
        return n;
    const std::optional<quint64> a = evaluate(node.a, n);
    if (!a)
        return std::nullopt;
    // The operators that may leave an operand unevaluated: a division by zero there does not count.
    switch (node.op) {
    case Op::Not:
        return quint64(*a == 0);
    case Op::And:
        // For n = 0, "n != 0 && 10 / n > 1" ends here with 0 and does not divide.
        if (*a == 0)
            return 0;
        break;
    case Op::Or:
        if (*a != 0)
            return 1;
        break;
    case Op::Choose:
        return evaluate(*a != 0 ? node.b : node.c, n);
    default:
        break;
    }
    const std::optional<quint64> b = evaluate(node.b, n);
    if (!b)
        return std::nullopt;
    switch (node.op) {
    case Op::And:
    case Op::Or:
        // The first operand did not settle the result, so the second alone does, reduced to 0 or 1
        // as in C.
        return quint64(*b != 0);
    case Op::Mul:
        return *a * *b;
    case Op::Div:
        return *b == 0 ? std::nullopt : std::optional<quint64>(*a / *b);
    case Op::Mod:
        return *b == 0 ? std::nullopt : std::optional<quint64>(*a % *b);
    case Op::Add:
        return *a + *b;
    case Op::Sub:
        // Wraps below zero: n-2 for n = 1 is the largest 64-bit value, so "n-2 < 0" is false for
        // every count.
        return *a - *b;
    case Op::Less:
        return quint64(*a < *b);
    case Op::LessEq:
        return quint64(*a <= *b);
    case Op::Greater:
        return quint64(*a > *b);
    case Op::GreaterEq:
        return quint64(*a >= *b);
    case Op::Equal:
        return quint64(*a == *b);
    case Op::NotEqual:
        return quint64(*a != *b);
    default:
        return std::nullopt;
    }
}
