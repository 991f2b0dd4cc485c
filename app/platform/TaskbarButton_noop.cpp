/*
 * Ignores each state it is given; d stays null throughout.
 */
#include "app/platform/TaskbarButton.h"

struct TaskbarButton::Private
{
};

TaskbarButton::TaskbarButton(QWidget&) {}

TaskbarButton::~TaskbarButton() = default;

void TaskbarButton::show(TaskbarProgressState, int) {}
