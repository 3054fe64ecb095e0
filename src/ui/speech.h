// Spoken moves: when every recorded word file is present in the working
// directory, the engine says its own moves, one file per word, before it sends
// them. A file found missing switches speech off for the rest of the run.
#pragma once

struct SpeechState {
    bool speechCheckPending = true;  // test the files again before the next shown move
    bool speechOn = true;
};
extern SpeechState speech;

// Every word file, in the order tested; the word "at" is played but not tested.
bool CheckSoundFiles();
// Before every shown move: a missing file switches speech off for good.
void CheckSpeechBeforeMove();

void PlayWord(const char* word);
void PlayLetter(char letter);
// Says the words of one move text.
void SpeakMove(const char* text);

// Plays one file to its end. Tests replace it to record the words.
using SoundFilePlayer = void (*)(const char* fileName);
extern SoundFilePlayer playSoundFile;
