// Playing one sound file to its end with a command-line player found on the
// search path.
#pragma once

// Tries "paplay FILE", "aplay -q FILE", "play -q FILE", taking the first
// player that exists; waits for it. Nothing happens when none exists, and a
// player that fails is not retried. The player's standard input and output are
// kept off the GUI's pipes.
void PlaySoundFile(const char* fileName);
