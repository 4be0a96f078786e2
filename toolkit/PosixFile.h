// Plain POSIX file handling for the files the game writes: a descriptor that closes itself, a regular file
// opened without following a link, and reads and writes that go on after a signal.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace tk {

// Owns a file descriptor and closes it when it goes.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release();
    void reset();
    // Closes it now; false when closing reports an error (a write that did not reach the file).
    bool close();

private:
    int fd_ = -1;
};

enum class Links { Follow, Refuse };

// Opens a regular file by a name relative to the folder `dir` (as openat(2) does), with open(2)'s flags
// (O_CLOEXEC, O_NOCTTY and O_NONBLOCK added, so that a pipe or a device never blocks the opening), and checks
// on the descriptor that it is one; `st` receives its fstat. Links::Refuse refuses a symbolic link at the name
// (ELOOP). Not a regular file: EISDIR for a folder, EINVAL for anything else. On failure the descriptor is
// invalid and errno says why.
FileDescriptor openRegular(const char* path, int flags, Links links, struct stat* st = nullptr, int dir = AT_FDCWD);

// Reads from the offset on until `size` bytes are read or the file ends: fewer only at its end. -1 on an
// error (errno says which), after EINTR has been retried.
ssize_t readAtMost(int fd, char* buffer, std::size_t size, off_t offset = 0);

// Writes all bytes from the offset on; false on an error (errno says which, 0 for a write of nothing).
bool writeAll(int fd, const char* data, std::size_t size, off_t offset = 0);

} // namespace tk
