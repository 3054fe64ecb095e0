// Playing one sound file to its end with a command-line player found on the
// search path.
#pragma once

// The players, in the order they are tried: "paplay FILE", "aplay -q FILE",
// "play -q FILE". A player that is missing, exits with an error or runs well
// past the length of the sound fails; the next one is then tried on the same
// file. The first that plays a file is kept for the rest of the run: a later
// error of it only loses that word, but if it hangs it is given up too. When
// every player has failed, one warning goes to standard error and nothing is
// played again. The players' standard streams are kept off the GUI's pipes.
class SoundPlayer {
public:
    // True when the file was played to its end.
    bool Play(const char* fileName);

    // The player tried first on the next file; past the last one, none is left.
    int nextPlayer = 0;
    bool playerWorks = false;  // nextPlayer has played a file
};

// The engine's one player.
extern SoundPlayer soundPlayer;
void PlaySoundFile(const char* fileName);

// Seconds of sound in a wave file by its header; 0 when it cannot be read.
double WaveSeconds(const char* fileName);
