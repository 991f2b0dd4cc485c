#pragma once

#include "common/QuickTask.h"

#include <QCollator>

// Orders quick tasks by caption, case-insensitively, by the collation of the user's locale:
// apple before Banana before cherry.
class TComparerTask
{
public:
    TComparerTask();
    // Negative when Left orders first, 0 when both order alike, positive when Right orders first.
    int Compare(const TQuickTaskInfo& Left, const TQuickTaskInfo& Right) const;
    bool operator()(const TQuickTaskInfo& a, const TQuickTaskInfo& b) const { return Compare(a, b) < 0; }

private:
    QCollator m_collator;
};
