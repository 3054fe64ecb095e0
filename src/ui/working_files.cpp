#include "ui/working_files.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <unistd.h>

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

unsigned long CountStartUp() {
    unsigned long uniqueTag = 1;
    if (std::FILE* file = std::fopen(UniqueTagFileName, "r")) {
        ReadUnsigned(file, uniqueTag);
        std::fclose(file);
    }
    std::FILE* file = std::fopen(UniqueTagFileName, "w");
    if (file == nullptr) {
        std::printf("Cannot open unique tag file '%s' for write!\n", UniqueTagFileName);
        return uniqueTag;
    }
    std::fprintf(file, "%lu\n", uniqueTag + 1);
    std::fclose(file);
    return uniqueTag;
}
