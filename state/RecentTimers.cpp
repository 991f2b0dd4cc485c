/*
 * Keeps a short list of texts, newest first. Both add() and set() pass through tidied(), where the
 * first of two equal texts wins, so a text put in front displaces its older twin.
 */
#include "state/RecentTimers.h"

namespace {

QString compared(const QString& text)
{
    return text.simplified().toCaseFolded();
}

} // namespace

RecentTimers::RecentTimers(QObject* parent) : QObject(parent) {}

// With "tea 5m" kept, adding "Tea  5M" leaves only the new spelling, in front.
QStringList RecentTimers::tidied(const QStringList& texts)
{
    QStringList kept;
    QStringList seen;
    for (const QString& text : texts) {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty() || trimmed.size() > kMaxLength || seen.contains(compared(trimmed)))
            continue;
        seen << compared(trimmed);
        kept << trimmed;
        if (kept.size() == kMax)
            break;
    }
    return kept;
}

void RecentTimers::add(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > kMaxLength)
        return;
    set(QStringList{text} + m_texts);
}

void RecentTimers::set(const QStringList& texts)
{
    const QStringList kept = tidied(texts);
    if (kept == m_texts)
        return;
    m_texts = kept;
    emit changed();
}
