/*
 * Satisfies the declaration with an empty body: the title is ignored.
 */
#include "app/platform/FriendlyName.h"

void RegisterFriendlyName(const QString&) {}
