// "highscores.dat" in the working directory: reading, saving without writing through a link, the lock.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/HighscoreDatei.h"

#include "scores/HighscoreCodec.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The lock is tried this often, this long apart: two seconds in all.
constexpr int kSperrVersuche = 200;
constexpr std::chrono::milliseconds kSperrPause{10};
// Names tried for the new file before the save counts the folder as one where no file can be made.
constexpr int kNamensVersuche = 100;

// Closes a file descriptor when it goes.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }
    // Closes it now; false when closing reports an error (a write that did not reach the file).
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool allesSchreiben(int fd, QByteArrayView bytes)
{
    const char* data = bytes.data();
    auto rest = static_cast<std::size_t>(bytes.size());
    while (rest > 0) {
        const ssize_t written = ::write(fd, data, rest);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        rest -= static_cast<std::size_t>(written);
    }
    return true;
}

// Only when the folder takes no new file: the regular file of that name (never a link, never a pipe or a
// device) is written from its start and cut to the table's length.
bool imOrtSchreiben(QByteArrayView bytes)
{
    struct stat vorher {};
    if (::lstat(kHighscoreDatei, &vorher) != 0 || !S_ISREG(vorher.st_mode))
        return false;
    Fd datei(::open(kHighscoreDatei, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat offen {};
    if (datei.get() < 0 || ::fstat(datei.get(), &offen) != 0 || !S_ISREG(offen.st_mode) || offen.st_ino != vorher.st_ino
        || offen.st_dev != vorher.st_dev)
        return false;
    const bool ok =
        allesSchreiben(datei.get(), bytes) && ::ftruncate(datei.get(), bytes.size()) == 0 && ::fsync(datei.get()) == 0;
    return datei.close() && ok;
}

} // namespace

std::optional<QByteArray> leseHighscoreDatei()
{
    // A link is followed here: reading cannot change what it leads to. A pipe would block the reader and
    // a device is no table, so only a regular file is opened.
    struct stat st {};
    if (::stat(kHighscoreDatei, &st) != 0)
        return errno == ENOENT ? std::optional(QByteArray()) : std::nullopt;
    if (!S_ISREG(st.st_mode))
        return std::nullopt;
    Fd datei(::open(kHighscoreDatei, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (datei.get() < 0)
        return errno == ENOENT ? std::optional(QByteArray()) : std::nullopt;
    if (::fstat(datei.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    QByteArray bytes(kHighscoreFileSize, '\0');
    qsizetype gelesen = 0;
    while (gelesen < bytes.size()) {
        const ssize_t n = ::read(datei.get(), bytes.data() + gelesen, static_cast<std::size_t>(bytes.size() - gelesen));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        gelesen += n;
    }
    bytes.truncate(gelesen);
    return bytes;
}

bool schreibeHighscoreDatei(QByteArrayView bytes)
{
    struct stat alt {};
    const bool altDa = ::lstat(kHighscoreDatei, &alt) == 0 && S_ISREG(alt.st_mode);
    // A table the player made read-only stays as it is.
    if (altDa && ::faccessat(AT_FDCWD, kHighscoreDatei, W_OK, AT_EACCESS) != 0)
        return false;

    // A name of its own: O_EXCL never opens what is there already, a link included.
    static unsigned zaehler = 0;
    std::string neu;
    int fd = -1;
    for (int versuch = 0; versuch < kNamensVersuche && fd < 0; ++versuch) {
        neu = std::string(kHighscoreDatei) + "." + std::to_string(::getpid()) + "." + std::to_string(zaehler++);
        fd = ::open(neu.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return imOrtSchreiben(bytes);

    Fd datei(fd);
    if (altDa)
        ::fchmod(datei.get(), alt.st_mode & 0777); // as before; a new file has the umask's mode
    bool ok = allesSchreiben(datei.get(), bytes) && ::fsync(datei.get()) == 0;
    ok = datei.close() && ok;
    // rename() replaces the name itself, whatever stands there: a link, a pipe, a device node. A folder of
    // that name is not replaced.
    ok = ok && ::rename(neu.c_str(), kHighscoreDatei) == 0;
    if (!ok) {
        ::unlink(neu.c_str());
        return false;
    }
    // The new name on the disk as well, so that a power cut right after the save keeps the new table.
    if (const Fd ordner(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)); ordner.get() >= 0)
        ::fsync(ordner.get());
    return true;
}

HighscoreSperre::HighscoreSperre()
{
    // O_NOFOLLOW refuses a link, and O_CREAT then never makes a file where a dangling link points. The
    // lock file is only read (a lock needs no more), so an existing one of the player's need not be writable.
    struct stat st {};
    if (::lstat(kHighscoreSperre, &st) == 0 && !S_ISREG(st.st_mode))
        return;
    const int fd = ::open(kHighscoreSperre, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    for (int versuch = 0; versuch < kSperrVersuche; ++versuch) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        std::this_thread::sleep_for(kSperrPause);
    }
    ::close(fd);
}

HighscoreSperre::~HighscoreSperre()
{
    if (fd_ >= 0)
        ::close(fd_); // releases the lock
}
