#pragma once

#include <QString>

// The full path of the running executable, found without an application object, so that the
// program's folder (and with it its catalogues) is known before the command line is read. Empty when
// the system cannot say.
QString executablePath();
