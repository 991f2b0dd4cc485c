#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The INI dialect of the settings file, which users also edit by hand.
//
// "[name]" opens a section; "key=value" inside a section gives a key its value (the key ends at the
// first "="). Section and key names match without regard to case. Values are read trimmed, with one
// pair of enclosing double or single quotes removed. A write replaces a value where it stands, or
// adds the key at the end of its section, or adds the section at the end of the file. Everything the
// program does not know (other sections, keys, comments, blank lines, bytes that are not UTF-8) is
// kept byte for byte. A UTF-8 byte-order mark is tolerated and kept.
//
// The file is read at construction and written back only by save(), in one piece.
class IniFile
{
public:
    IniFile() = default;
    explicit IniFile(const QString& fileName);

    // Reads the file; a missing or unreadable file reads like an empty one.
    void load(const QString& fileName);
    // Parses data as the contents of a settings file.
    void parse(const QByteArray& data);

    bool hasKey(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    // The values of every key of the section, in file order; a file edited by hand may hold the
    // section more than once, and then the keys of each count.
    QStringList sectionValues(const QString& section) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    // Removes every section of that name, with all its lines.
    void eraseSection(const QString& section);

    QByteArray toBytes() const;
    // Replaces the file atomically: a temporary file beside it, flushed and renamed over it, keeping
    // the file's permissions. On failure the old file is untouched and false is returned. Where no
    // file can be made beside it, the file is overwritten in place, if it may be written.
    bool save(const QString& fileName) const;

private:
    struct Line
    {
        QByteArray raw;  // the line as it stands, without its line break
        QString section; // for a section header: its name
        QString key;     // for a key line: its name (trimmed)
        bool header = false;
        bool keyLine = false;
    };

    static Line parseLine(const QByteArray& raw);
    // Index of the header of the first section with that name, or -1.
    qsizetype findSection(const QString& section) const;
    // End of the section that starts at header: the index of the next header or the line count.
    qsizetype sectionEnd(qsizetype header) const;
    qsizetype findKey(const QString& section, const QString& key) const;
    static QString valueOf(const Line& line);

    QList<Line> m_lines;
    QByteArray m_bom;
    QByteArray m_newline = "\n";
    bool m_finalNewline = true;
};
