#include "core/plain_file.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int OpenFlags(PlainAccess access) {
    // O_NONBLOCK: opening a FIFO returns at once instead of waiting for a
    // writer or reader; the type check below then refuses it.
    const int always = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    switch (access) {
    case PlainAccess::Read: return always | O_RDONLY;
    case PlainAccess::Update: return always | O_RDWR;
    case PlainAccess::UpdateOrCreate: return always | O_RDWR | O_CREAT;
    case PlainAccess::Write: return always | O_WRONLY | O_CREAT;
    case PlainAccess::Append: return always | O_WRONLY | O_CREAT | O_APPEND;
    }
    return always | O_RDONLY;
}

// Whole-file locks of the open file description, where the system has them:
// two handles on the file in one process then exclude each other too, and
// closing some other descriptor of the file does not drop the lock.
#ifdef F_OFD_SETLK
constexpr int SetLockCommand = F_OFD_SETLK;
#else
constexpr int SetLockCommand = F_SETLK;
#endif

long MillisecondsNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return long(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

int OpenPlainFile(const char* name, PlainAccess access) {
    int fd;
    do fd = ::open(name, OpenFlags(access), 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    // O_NONBLOCK stays: it changes nothing for a regular file's reads and writes.
    return fd;
}

bool LockPlainFile(int fd, bool exclusive, int waitMilliseconds) {
    struct flock lock{};
    lock.l_type = exclusive ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;  // start 0 and length 0: the whole file, however long it grows
    const long deadline = MillisecondsNow() + waitMilliseconds;
    long pause = 1;
    for (;;) {
        if (::fcntl(fd, SetLockCommand, &lock) == 0) return true;
        if (errno != EACCES && errno != EAGAIN && errno != EINTR) return false;
        const long left = deadline - MillisecondsNow();
        if (left <= 0) return false;
        // Holders keep the lock for one short operation: poll often at first.
        const long sleep = pause < left ? pause : left;
        const timespec step{sleep / 1000, (sleep % 1000) * 1000000};
        ::nanosleep(&step, nullptr);
        if (pause < 32) pause *= 2;
    }
}

bool WritePlainBytes(int fd, const void* bytes, std::size_t size, off_t offset) {
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, at, size, offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        at += written;
        size -= std::size_t(written);
        offset += written;
    }
    return true;
}

bool AppendPlainBytes(int fd, const void* bytes, std::size_t size) {
    struct stat info{};
    if (::fstat(fd, &info) != 0) return false;
    const char* at = static_cast<const char*>(bytes);
    for (std::size_t left = size; left > 0;) {
        const ssize_t written = ::write(fd, at, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            [[maybe_unused]] const int restored = ::ftruncate(fd, info.st_size);
            return false;
        }
        at += written;
        left -= std::size_t(written);
    }
    return true;
}

bool RewritePlainFile(int fd, const void* bytes, std::size_t size) {
    struct stat info{};
    if (::fstat(fd, &info) != 0) return false;
    if (size > 0) {
        const int reserved = ::posix_fallocate(fd, 0, off_t(size));
        // A file system without reservations answers EOPNOTSUPP or EINVAL:
        // write as usual there and undo what a failure leaves.
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) {
            // A reservation that failed half way may have lengthened the file.
            [[maybe_unused]] const int restored = ::ftruncate(fd, info.st_size);
            return false;
        }
    }
    if (!WritePlainBytes(fd, bytes, size, 0)) return false;
    return ::ftruncate(fd, off_t(size)) == 0;
}
