#pragma once

#include <QObject>
#include <QStringList>

// The countdowns that were last typed (in a window's entry) or given on the command line, as their
// texts were written, title included ("tea 5m", "tomorrow 9:00"): the window's entry offers them
// (Up/Down) and so does the tray's "Recent" menu. Most recent first, at most kMax, no two the same
// text (compared without regard to case or to the spaces between words). The state file keeps them
// (state/StateKeeper.h). GUI thread only.
class RecentTimers : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMax = 5;
    // A longer text is not kept: no one types it again, and a menu could not show it.
    static constexpr int kMaxLength = 200;

    explicit RecentTimers(QObject* parent = nullptr);

    const QStringList& texts() const { return m_texts; }
    // Puts text first; an equal one further down goes, and the list keeps kMax. Surrounding spaces
    // are dropped; an empty text, or one longer than kMaxLength, changes nothing.
    void add(const QString& text);
    // Replaces the list, as add() would build it from the last text to the first.
    void set(const QStringList& texts);

signals:
    void changed();

private:
    static QStringList tidied(const QStringList& texts);

    QStringList m_texts;
};
