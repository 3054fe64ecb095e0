// The files the engine keeps in its working directory, and the start-up
// counter.
#pragma once

constexpr const char* GameFileName = "chess.gam";
constexpr const char* GameLogName = "gamelog.txt";
constexpr const char* UniqueTagFileName = "tolvane.id";

// Deletes a file; a missing file is no error. A directory of that name is
// left alone: the engine only ever removes files it could have written.
void DeleteWorkingFile(const char* name);

// Reads the start-up counter from "tolvane.id" (1 when the file is missing or
// holds no number) and writes back the counter + 1. Prints a notice on
// standard output when the file cannot be opened for writing (anything but a
// regular file under the name counts as that), and a warning on standard
// error when writing fails (the file then keeps its old number). Returns the
// number read.
unsigned long CountStartUp();

// The warning for a working file whose write failed, on standard error.
void WarnCannotWrite(const char* name);
