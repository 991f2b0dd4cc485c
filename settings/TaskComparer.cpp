/*
 * Sets up one case-insensitive locale collator at construction, which every comparison of captions
 * then reuses.
 */
#include "settings/TaskComparer.h"

#include <QLocale>

TComparerTask::TComparerTask() : m_collator(QLocale::system())
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

int TComparerTask::Compare(const TQuickTaskInfo& Left, const TQuickTaskInfo& Right) const
{
    return m_collator.compare(Left.Caption, Right.Caption);
}
