// "highscores.dat" in the working directory: reading, saving without writing through a link, the lock.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/HighscoreDatei.h"

#include "scores/HighscoreCodec.h"
#include "toolkit/PosixFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <unistd.h>

namespace {

using tk::FileDescriptor;

// A temporary file is "highscores.dat.PID.SUFFIX": the saving process's id, then random letters.
const std::string kNeuPraefix = std::string(kHighscoreDatei) + ".";
// Times the bytes are made anew when other games keep changing the file during one save.
constexpr int kNeuVersuche = 5;

HighscoreFehler ausErrno(int fehler)
{
    switch (fehler) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return HighscoreFehler::KeinPlatz;
    case EMFILE:
    case ENFILE: return HighscoreFehler::ZuVieleDateien;
    case EACCES:
    case EPERM:
    case EROFS: return HighscoreFehler::NichtErlaubt;
    case EISDIR: return HighscoreFehler::KeineDatei;
    default: return HighscoreFehler::Schreibfehler;
    }
}

mode_t aktuelleUmask()
{
    const mode_t maske = ::umask(022);
    ::umask(maske);
    return maske;
}

// A file of the name pattern above whose saving process is gone, or that is older than a save may take.
bool liegenGeblieben(std::string_view name, const struct stat& st, std::time_t jetzt)
{
    if (name.substr(0, kNeuPraefix.size()) != kNeuPraefix)
        return false;
    name.remove_prefix(kNeuPraefix.size());
    const std::size_t punkt = name.find('.');
    if (punkt == 0 || punkt == std::string_view::npos || punkt + 1 == name.size() || punkt > 9)
        return false;
    const std::string_view pid = name.substr(0, punkt);
    const std::string_view rest = name.substr(punkt + 1);
    const auto ziffer = [](char c) { return c >= '0' && c <= '9'; };
    const auto buchstabe = [&](char c) { return ziffer(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!std::all_of(pid.begin(), pid.end(), ziffer) || !std::all_of(rest.begin(), rest.end(), buchstabe))
        return false;
    if (jetzt - st.st_mtime > kHighscoreSperrFrist.count())
        return true;
    const auto prozess = static_cast<pid_t>(std::strtol(std::string(pid).c_str(), nullptr, 10));
    return prozess > 0 && ::kill(prozess, 0) != 0 && errno == ESRCH;
}

void liegengebliebeneEntfernen()
{
    DIR* ordner = ::opendir(".");
    if (!ordner)
        return;
    const std::time_t jetzt = std::time(nullptr);
    while (const dirent* eintrag = ::readdir(ordner)) {
        struct stat st {};
        if (::fstatat(::dirfd(ordner), eintrag->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && liegenGeblieben(eintrag->d_name, st, jetzt))
            ::unlinkat(::dirfd(ordner), eintrag->d_name, 0);
    }
    ::closedir(ordner);
}

HighscoreInhalt ohneBytes(HighscoreInhalt::Art art, HighscoreFehler fehler = HighscoreFehler::Keiner)
{
    HighscoreInhalt inhalt;
    inhalt.art = art;
    inhalt.fehler = fehler;
    return inhalt;
}

HighscoreInhalt lesen(int fd)
{
    HighscoreInhalt inhalt{.art = HighscoreInhalt::Art::Tabelle,
                           .bytes = QByteArray(kHighscoreFileSize, '\0'),
                           .fehler = HighscoreFehler::Keiner};
    const ssize_t n = tk::readAtMost(fd, inhalt.bytes.data(), static_cast<std::size_t>(inhalt.bytes.size()));
    if (n < 0)
        return ohneBytes(HighscoreInhalt::Art::Unlesbar, HighscoreFehler::Lesefehler);
    inhalt.bytes.truncate(n);
    return inhalt;
}

HighscoreInhalt unlesbar(int fehler)
{
    if (fehler == EACCES || fehler == EPERM)
        return ohneBytes(HighscoreInhalt::Art::Unlesbar, HighscoreFehler::LesenVerboten);
    if (fehler == EMFILE || fehler == ENFILE)
        return ohneBytes(HighscoreInhalt::Art::Unlesbar, HighscoreFehler::ZuVieleDateien);
    return ohneBytes(HighscoreInhalt::Art::Unlesbar, HighscoreFehler::Lesefehler);
}

// Only when the folder takes no new file: the player's own regular file of that name with one link (never a
// link, a pipe or a device, never a file that other names share) is read, and written from its start.
HighscoreFehler imOrtSchreiben(const HighscoreNeu& neu)
{
    struct stat st {};
    const FileDescriptor datei = tk::openRegular(kHighscoreDatei, O_RDWR, tk::Links::Refuse, &st);
    if (!datei.valid())
        return errno == ENOENT || errno == ELOOP || errno == EINVAL ? HighscoreFehler::OrdnerGesperrt : ausErrno(errno);
    if (st.st_nlink != 1 || st.st_uid != ::geteuid())
        return HighscoreFehler::OrdnerGesperrt;
    const HighscoreInhalt jetzt = lesen(datei.get());
    if (jetzt.art == HighscoreInhalt::Art::Unlesbar)
        return jetzt.fehler;
    const QByteArray bytes = neu(jetzt);
    if (!tk::writeAll(datei.get(), bytes.data(), static_cast<std::size_t>(bytes.size()))
        || ::ftruncate(datei.get(), bytes.size()) != 0 || ::fsync(datei.get()) != 0)
        return ausErrno(errno);
    return HighscoreFehler::Keiner;
}

// Gives the new file the old one's mode, owner and group. Root, where there is no old table, gives it the
// folder's owner and group, so that the player whose folder it is can save the next time.
void wieDasAlte(int fd, const struct stat* alt)
{
    struct stat ordner {};
    if (alt) {
        ::fchmod(fd, alt->st_mode & 07777);
        if (::geteuid() == 0)
            ::fchown(fd, alt->st_uid, alt->st_gid);
        else if (alt->st_gid != ::getegid())
            ::fchown(fd, static_cast<uid_t>(-1), alt->st_gid); // a group the player belongs to, else refused
        return;
    }
    ::fchmod(fd, 0666 & ~aktuelleUmask());
    if (::geteuid() == 0 && ::stat(".", &ordner) == 0)
        ::fchown(fd, ordner.st_uid, ordner.st_gid);
}

bool schreibenUndSichern(int fd, const QByteArray& bytes)
{
    return tk::writeAll(fd, bytes.data(), static_cast<std::size_t>(bytes.size())) && ::ftruncate(fd, bytes.size()) == 0
           && ::fsync(fd) == 0;
}

} // namespace

QString highscoreFehlerText(HighscoreFehler fehler)
{
    switch (fehler) {
    case HighscoreFehler::Keiner: return {};
    case HighscoreFehler::LesenVerboten: return QStringLiteral("sie darf nicht gelesen werden");
    case HighscoreFehler::Lesefehler: return QStringLiteral("sie lässt sich nicht lesen");
    case HighscoreFehler::NichtErlaubt: return QStringLiteral("sie darf nicht geschrieben werden");
    case HighscoreFehler::OrdnerGesperrt: return QStringLiteral("in ihrem Ordner darf keine Datei angelegt werden");
    case HighscoreFehler::KeinPlatz: return QStringLiteral("auf dem Datenträger ist kein Platz mehr");
    case HighscoreFehler::ZuVieleDateien: return QStringLiteral("es sind zu viele Dateien geöffnet");
    case HighscoreFehler::KeineDatei: return QStringLiteral("sie ist keine gewöhnliche Datei");
    case HighscoreFehler::Unruhig: return QStringLiteral("andere Spiele ändern sie ständig");
    case HighscoreFehler::Schreibfehler: return QStringLiteral("sie lässt sich nicht schreiben");
    }
    return {};
}

HighscoreInhalt leseHighscoreDatei()
{
    // A link is followed here: reading cannot change what it leads to. A pipe would block the reader and
    // a device is no table, so only a regular file is read.
    struct stat st {};
    if (::stat(kHighscoreDatei, &st) != 0)
        return errno == ENOENT ? HighscoreInhalt{} : unlesbar(errno);
    if (!S_ISREG(st.st_mode))
        return ohneBytes(HighscoreInhalt::Art::KeineTabelle);
    const FileDescriptor datei = tk::openRegular(kHighscoreDatei, O_RDONLY, tk::Links::Follow);
    if (!datei.valid()) {
        if (errno == ENOENT)
            return {};
        if (errno == EISDIR || errno == EINVAL)
            return ohneBytes(HighscoreInhalt::Art::KeineTabelle);
        return unlesbar(errno);
    }
    return lesen(datei.get());
}

HighscoreFehler schreibeHighscoreDatei(QByteArrayView bytes)
{
    QByteArray kopie = bytes.toByteArray();
    return schreibeHighscoreDatei([&kopie](const HighscoreInhalt&) { return kopie; });
}

namespace {

// Another game that saved without the lock since `jetzt` was read: its table is taken in and the new file
// written anew, until the file stands still; Keiner then. `jetzt` and `bytes` follow what was taken in.
HighscoreFehler nachziehen(int datei, const HighscoreNeu& neu, HighscoreInhalt& jetzt, QByteArray& bytes)
{
    for (int versuch = 0;; ++versuch) {
        HighscoreInhalt wieder = leseHighscoreDatei();
        if (wieder == jetzt)
            return HighscoreFehler::Keiner;
        if (wieder.art == HighscoreInhalt::Art::Unlesbar)
            return wieder.fehler;
        if (versuch == kNeuVersuche)
            return HighscoreFehler::Unruhig;
        jetzt = std::move(wieder);
        QByteArray anders = neu(jetzt);
        if (anders != bytes && !schreibenUndSichern(datei, anders))
            return ausErrno(errno);
        bytes = std::move(anders);
    }
}

} // namespace

HighscoreFehler schreibeHighscoreDatei(const HighscoreNeu& neu)
{
    const HighscoreEingriffe& eingriffe = highscoreEingriffe();
    liegengebliebeneEntfernen();

    HighscoreInhalt jetzt = leseHighscoreDatei();
    if (jetzt.art == HighscoreInhalt::Art::Unlesbar)
        return jetzt.fehler;
    struct stat alt {};
    const bool altDa = ::lstat(kHighscoreDatei, &alt) == 0 && S_ISREG(alt.st_mode);
    // A table the player made read-only stays as it is.
    if (altDa && ::faccessat(AT_FDCWD, kHighscoreDatei, W_OK, AT_EACCESS) != 0)
        return HighscoreFehler::NichtErlaubt;
    QByteArray bytes = neu(jetzt);

    // mkostemp makes the name with O_EXCL, so nothing already there is opened (a link included); its random
    // letters are no name another process can guess and take first.
    std::string neuName = kNeuPraefix + std::to_string(::getpid()) + ".XXXXXX";
    const int eingriff = eingriffe.anlegen ? eingriffe.anlegen() : 0;
    FileDescriptor datei(eingriff != 0 ? -1 : ::mkostemp(neuName.data(), O_CLOEXEC));
    if (!datei.valid()) {
        const int fehler = eingriff != 0 ? eingriff : errno;
        // In place only where the folder itself takes no new file.
        if ((fehler == EACCES || fehler == EPERM) && ::faccessat(AT_FDCWD, ".", W_OK | X_OK, AT_EACCESS) != 0)
            return imOrtSchreiben(neu);
        return ausErrno(fehler);
    }
    const auto wegwerfen = [&](int fehler) {
        ::unlink(neuName.c_str());
        return ausErrno(fehler);
    };

    wieDasAlte(datei.get(), altDa ? &alt : nullptr);
    if (!schreibenUndSichern(datei.get(), bytes))
        return wegwerfen(errno);
    if (eingriffe.vorDemUmbenennen)
        eingriffe.vorDemUmbenennen();
    if (const HighscoreFehler fehler = nachziehen(datei.get(), neu, jetzt, bytes); fehler != HighscoreFehler::Keiner) {
        ::unlink(neuName.c_str());
        return fehler;
    }
    if (!datei.close())
        return wegwerfen(errno);
    // rename() replaces the name itself, whatever stands there: a link, a pipe, a device node. A folder of
    // that name is not replaced.
    if (::rename(neuName.c_str(), kHighscoreDatei) != 0)
        return wegwerfen(errno);
    // The new name on the disk as well, so that a power cut right after the save keeps the new table.
    if (const FileDescriptor ordner(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)); ordner.valid())
        ::fsync(ordner.get());
    return HighscoreFehler::Keiner;
}

HighscoreSperre::HighscoreSperre()
{
    // O_NOFOLLOW refuses a link, and O_CREAT then never makes a file where a dangling link points. The
    // lock file is only read (a lock needs no more), so an existing one of root's or of another player's
    // serves as well.
    struct stat st {};
    if (::lstat(kHighscoreSperre, &st) == 0 && !S_ISREG(st.st_mode))
        return;
    FileDescriptor fd(
        ::open(kHighscoreSperre, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    fd_ = std::move(fd);
}

bool HighscoreSperre::versuchen()
{
    if (!gehalten_ && fd_.valid()) {
        int ok = -1;
        do
            ok = ::flock(fd_.get(), LOCK_EX | LOCK_NB);
        while (ok != 0 && errno == EINTR);
        gehalten_ = ok == 0;
    }
    return gehalten_;
}

HighscoreEingriffe& highscoreEingriffe()
{
    static HighscoreEingriffe eingriffe;
    return eingriffe;
}
