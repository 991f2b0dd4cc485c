#include "settings/IniFile.h"

#include <QFile>
#include <QSaveFile>

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile::IniFile(const QString& fileName)
{
    load(fileName);
}

void IniFile::load(const QString& fileName)
{
    QFile file(fileName);
    parse(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

void IniFile::parse(const QByteArray& input)
{
    m_lines.clear();
    m_bom.clear();
    m_newline = "\n";
    m_finalNewline = true;
    QByteArray data = input;
    if (data.startsWith(kBom)) {
        m_bom = kBom;
        data.remove(0, kBom.size());
    }
    if (data.isEmpty())
        return;
    if (data.contains("\r\n"))
        m_newline = "\r\n";
    m_finalNewline = data.endsWith('\n');
    QList<QByteArray> raws = data.split('\n');
    if (m_finalNewline)
        raws.removeLast();
    for (QByteArray& raw : raws) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        m_lines.append(parseLine(raw));
    }
}

IniFile::Line IniFile::parseLine(const QByteArray& raw)
{
    Line line;
    line.raw = raw;
    const QString text = QString::fromUtf8(raw).trimmed();
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close > 0) {
            line.header = true;
            line.section = text.mid(1, close - 1).trimmed();
            return line;
        }
    }
    if (text.startsWith(QLatin1Char(';')))
        return line;
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq > 0) {
        line.keyLine = true;
        line.key = text.left(eq).trimmed();
    }
    return line;
}

QString IniFile::valueOf(const Line& line)
{
    const QString text = QString::fromUtf8(line.raw);
    QString value = text.mid(text.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value;
}

qsizetype IniFile::findSection(const QString& section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].header && sameName(m_lines[i].section, section))
            return i;
    }
    return -1;
}

qsizetype IniFile::sectionEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    while (i < m_lines.size() && !m_lines[i].header)
        ++i;
    return i;
}

qsizetype IniFile::findKey(const QString& section, const QString& key) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return -1;
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (m_lines[i].keyLine && sameName(m_lines[i].key, key))
            return i;
    }
    return -1;
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    return findKey(section, key) >= 0;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const qsizetype i = findKey(section, key);
    return i < 0 ? defaultValue : valueOf(m_lines[i]);
}

QStringList IniFile::sectionValues(const QString& section) const
{
    QStringList values;
    bool inside = false;
    for (const Line& line : m_lines) {
        if (line.header)
            inside = sameName(line.section, section);
        else if (inside && line.keyLine)
            values << valueOf(line);
    }
    return values;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    // A value never carries a line break: it would end the line and turn its rest into other keys.
    QString flat = value;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    auto keyLine = [&](const QString& name) { return parseLine((name + QLatin1Char('=') + flat).toUtf8()); };

    const qsizetype existing = findKey(section, key);
    if (existing >= 0) {
        // The key keeps its spelling; only its value changes.
        m_lines[existing] = keyLine(m_lines[existing].key);
        return;
    }
    const Line line = keyLine(key);
    qsizetype header = findSection(section);
    if (header < 0) {
        m_lines.append(parseLine((QLatin1Char('[') + section + QLatin1Char(']')).toUtf8()));
        m_lines.append(line);
        return;
    }
    // After the section's last line that is not blank, so blank lines keep separating sections.
    qsizetype at = sectionEnd(header);
    while (at > header + 1 && m_lines[at - 1].raw.trimmed().isEmpty())
        --at;
    m_lines.insert(at, line);
}

void IniFile::eraseSection(const QString& section)
{
    for (qsizetype header = findSection(section); header >= 0; header = findSection(section))
        m_lines.remove(header, sectionEnd(header) - header);
}

QByteArray IniFile::toBytes() const
{
    QByteArray out = m_bom;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        out += m_lines[i].raw;
        if (i + 1 < m_lines.size() || m_finalNewline)
            out += m_newline;
    }
    return out;
}

bool IniFile::save(const QString& fileName) const
{
    // Unbuffered, so that a short write on a full disk shows in write()'s result. Buffered, the bytes
    // would be written only at commit(), and Qt 6.4 then renames the cut-off file over the old one
    // even though writing it failed.
    QSaveFile file(fileName);
    // A file the user may write in a folder the user may not (a shared settings file beside an
    // installed program) is written in place, as it cannot be replaced.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray bytes = toBytes();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
