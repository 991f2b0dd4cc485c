/*
 * Starts no thread and reads nothing; the call returns at once.
 */
#include "app/platform/FontConfiguration.h"

void startReadingFontConfiguration() {}
