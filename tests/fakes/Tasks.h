#pragma once

#include "common/QuickTask.h"

// A quick task with a caption and a time, every other field at its default.
inline TQuickTaskInfo quickTask(const QString& caption, qint32 time = 0)
{
    TQuickTaskInfo task;
    task.Caption = caption;
    task.Time = time;
    return task;
}
