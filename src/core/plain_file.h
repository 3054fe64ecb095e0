// The engine's working files are plain files of the current directory, and
// whoever else can write to that directory may plant something else under
// their names. These helpers open a name only when it is a regular file
// itself: a symbolic link is never followed (so a write never lands in the
// file a link names), and a FIFO or device is never waited on or used. They
// also lock a file against a second engine in the same directory, and
// rewrite one so that a failed write (a full disk) leaves it as it was.
#pragma once

#include <cstddef>
#include <sys/types.h>

enum class PlainAccess {
    Read,           // read only
    Update,         // read and write; never creates
    UpdateOrCreate, // read and write; creates a missing file empty
    Write,          // write only; creates a missing file, never truncates
    Append,         // write only at the end; creates a missing file
};

// The descriptor of the open regular file, or -1 when the name cannot be
// opened this way or is anything but a regular file (then nothing is left
// open).
int OpenPlainFile(const char* name, PlainAccess access);

// Takes an advisory whole-file lock for this descriptor (exclusive, or shared
// for a reader), waiting at most waitMilliseconds for another holder to let
// go. Closing the descriptor releases it. False when it was not granted.
bool LockPlainFile(int fd, bool exclusive, int waitMilliseconds);

// Writes all size bytes at offset; false on a failed or short write.
bool WritePlainBytes(int fd, const void* bytes, std::size_t size, off_t offset);

// Appends all size bytes to a file opened for appending. A write that fails
// half way is cut off again, so the file keeps only whole appends; false then.
bool AppendPlainBytes(int fd, const void* bytes, std::size_t size);

// Replaces the whole contents of an open file. The space is reserved before a
// byte changes, so when the disk is full the file keeps its old contents;
// false then.
bool RewritePlainFile(int fd, const void* bytes, std::size_t size);
