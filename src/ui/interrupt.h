// The interrupt signal never stops the engine: the GUI may send it at any
// time and the engine reads on.
#pragma once

// Installs itself again for the signal it received and returns.
void OnInterrupt(int signalNumber);
void InstallInterruptHandler();
