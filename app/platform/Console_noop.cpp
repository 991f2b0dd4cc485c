/*
 * Leaves standard output and error as the process received them.
 */
#include "app/platform/Console.h"

void attachParentConsole() {}
