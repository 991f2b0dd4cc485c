#pragma once

// Stops sounds that the process plays through the system's simple sound interface (Windows);
// true when the system reports success. Where there is no such interface it has nothing to stop.
bool stopSystemSound();
