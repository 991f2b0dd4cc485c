#pragma once

// Gives the program's standard output and error a place when it was started from a console: on
// Windows the program is a windowed one, which gets no console of its own, so that a start from the
// desktop opens no console window; a start from a console writes into that console (and where the
// output was redirected, to the file or pipe, as it is). Elsewhere nothing is needed. Call it first.
void attachParentConsole();
