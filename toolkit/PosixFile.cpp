// Plain POSIX file handling: a descriptor that closes itself, regular files without links, whole reads.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/PosixFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tk {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other) {
        reset();
        fd_ = other.release();
    }
    return *this;
}

int FileDescriptor::release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void FileDescriptor::reset()
{
    if (fd_ >= 0)
        ::close(release());
}

bool FileDescriptor::close()
{
    // Linux frees the descriptor even when close fails, so it is never closed twice.
    return fd_ < 0 || ::close(release()) == 0;
}

FileDescriptor openRegular(const char* path, int flags, Links links, struct stat* st, int dir)
{
    flags |= O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (links == Links::Refuse)
        flags |= O_NOFOLLOW;
    FileDescriptor fd(::openat(dir, path, flags));
    if (!fd.valid())
        return fd;
    struct stat own {};
    struct stat& info = st ? *st : own;
    if (::fstat(fd.get(), &info) != 0)
        return {};
    if (!S_ISREG(info.st_mode)) {
        const int why = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        fd.reset();
        errno = why;
        return {};
    }
    // Reads and writes of a regular file never block, but the flag would stay on the descriptor.
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    return fd;
}

ssize_t readAtMost(int fd, char* buffer, std::size_t size, off_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, buffer + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

bool writeAll(int fd, const char* data, std::size_t size, off_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = 0;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace tk
