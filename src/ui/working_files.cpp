#include "ui/working_files.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <unistd.h>

#include "core/plain_file.h"

void DeleteWorkingFile(const char* name) { ::unlink(name); }

namespace {

// "%lu" without its undefined behaviour on overflow: leading blanks, an
// optional '+', then digits; a number too large for the type saturates.
bool ReadUnsigned(std::FILE* file, unsigned long& value) {
    int c = std::fgetc(file);
    while (c != EOF && std::isspace(c)) c = std::fgetc(file);
    if (c == '+') c = std::fgetc(file);
    if (c == EOF || !std::isdigit(c)) return false;
    unsigned long result = 0;
    for (; c != EOF && std::isdigit(c); c = std::fgetc(file)) {
        const unsigned digit = unsigned(c - '0');
        result = result > (ULONG_MAX - digit) / 10 ? ULONG_MAX : result * 10 + digit;
    }
    value = result;
    return true;
}

}  // namespace

void WarnCannotWrite(const char* name) { std::fprintf(stderr, "*** Warning:  Cannot write to file '%s'\n", name); }

namespace {

// Two engines starting together in one folder must not count as one.
constexpr int StartUpLockMilliseconds = 2000;

void ReadStartUpCount(int fd, unsigned long& uniqueTag) {
    const int reader = ::dup(fd);
    if (reader < 0) return;
    if (std::FILE* file = ::fdopen(reader, "r")) {
        ReadUnsigned(file, uniqueTag);
        std::fclose(file);
    } else {
        ::close(reader);
    }
}

}  // namespace

unsigned long CountStartUp() {
    unsigned long uniqueTag = 1;
    // Only a regular file of that name counts: a link is not followed, and a
    // FIFO neither blocks the start nor is written.
    const int fd = OpenPlainFile(UniqueTagFileName, PlainAccess::UpdateOrCreate);
    if (fd < 0 || !LockPlainFile(fd, true, StartUpLockMilliseconds)) {
        if (fd >= 0) ::close(fd);
        // A file that cannot be written may still be read.
        const int reader = OpenPlainFile(UniqueTagFileName, PlainAccess::Read);
        if (reader >= 0) {
            ReadStartUpCount(reader, uniqueTag);
            ::close(reader);
        }
        std::printf("Cannot open unique tag file '%s' for write!\n", UniqueTagFileName);
        return uniqueTag;
    }
    ReadStartUpCount(fd, uniqueTag);
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%lu\n", uniqueTag + 1);
    if (!RewritePlainFile(fd, text, std::size_t(length))) WarnCannotWrite(UniqueTagFileName);
    ::close(fd);
    return uniqueTag;
}
