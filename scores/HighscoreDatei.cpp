// "highscores.dat" in the working directory: reading, and saving under the folder's lock.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/HighscoreDatei.h"

#include "scores/HighscoreCodec.h"
#include "toolkit/PosixFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using tk::FileDescriptor;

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

// Runs a step of the save, unless a test makes it fail: true when it succeeded, else errno says why.
template <class Aufruf>
bool gelingt(HighscoreSchritt schritt, Aufruf&& aufruf)
{
    const auto& fehler = highscoreEingriffe().fehler;
    if (const int e = fehler ? fehler(schritt) : 0; e != 0) {
        errno = e;
        return false;
    }
    return aufruf() == 0;
}

mode_t aktuelleUmask()
{
    const mode_t maske = ::umask(022);
    ::umask(maske);
    return maske;
}

HighscoreInhalt ohneBytes(HighscoreInhalt::Art art, HighscoreFehler fehler = HighscoreFehler::Keiner)
{
    HighscoreInhalt inhalt;
    inhalt.art = art;
    inhalt.fehler = fehler;
    return inhalt;
}

HighscoreInhalt unlesbar(int fehler)
{
    if (fehler == EACCES || fehler == EPERM)
        return ohneBytes(HighscoreInhalt::Art::Unlesbar, HighscoreFehler::LesenVerboten);
    if (fehler == EMFILE || fehler == ENFILE)
        return ohneBytes(HighscoreInhalt::Art::Unlesbar, HighscoreFehler::ZuVieleDateien);
    if (fehler == ELOOP)
        return ohneBytes(HighscoreInhalt::Art::Unlesbar, HighscoreFehler::LinkKreis);
    return ohneBytes(HighscoreInhalt::Art::Unlesbar, HighscoreFehler::Lesefehler);
}

// Gives the file its mode, and asks the file whether it kept the set-id bits: the kernel drops a set-group-id
// bit that the player may not set instead of failing.
bool modusGeben(int fd, mode_t modus)
{
    struct stat st {};
    return gelingt(HighscoreSchritt::Modus, [&] { return ::fchmod(fd, modus); }) && ::fstat(fd, &st) == 0
           && (st.st_mode & (S_ISUID | S_ISGID)) == (modus & (S_ISUID | S_ISGID));
}

// Writes the bytes from the file's start and cuts it to their length, then gives it its mode (the write cleared
// its set-id bits) and flushes it to the disk.
HighscoreFehler schreibenUndSichern(int fd, const QByteArray& bytes, mode_t modus)
{
    if (!gelingt(HighscoreSchritt::Schreiben,
                 [&] { return tk::writeAll(fd, bytes.data(), static_cast<std::size_t>(bytes.size())) ? 0 : -1; })
        || !gelingt(HighscoreSchritt::Kuerzen, [&] { return ::ftruncate(fd, bytes.size()); }))
        return ausErrno(errno);
    if (!modusGeben(fd, modus))
        return HighscoreFehler::RechteVerloren;
    if (!gelingt(HighscoreSchritt::Sichern, [&] { return ::fsync(fd); }))
        return ausErrno(errno);
    return HighscoreFehler::Keiner;
}

void vorDemErsetzen()
{
    if (const auto& warten = highscoreEingriffe().vorDemErsetzen)
        warten();
}

HighscoreErgebnis gescheitert(HighscoreFehler fehler) { return {.fehler = fehler, .stand = {}, .jetzt = {}}; }

// After a rewrite in place that failed: the bytes it overwrote written back, the file cut back to its old size
// where the rewrite made it longer, its mode given again; then read back, to tell which table it holds now. Past
// ten records what a cut removed stays cut: no game reads it.
HighscoreErgebnis zurueckschreiben(int fd, const QByteArray& alt, off_t altGroesse, mode_t modus, const QByteArray& neu,
                                   HighscoreFehler fehler)
{
    if (gelingt(HighscoreSchritt::Schreiben,
                [&] { return tk::writeAll(fd, alt.data(), static_cast<std::size_t>(alt.size())) ? 0 : -1; })
        && (altGroesse >= neu.size()
            || gelingt(HighscoreSchritt::Kuerzen, [&] { return ::ftruncate(fd, altGroesse); }))) {
        modusGeben(fd, modus);
        gelingt(HighscoreSchritt::Sichern, [&] { return ::fsync(fd); });
    }
    HighscoreInhalt jetzt{.art = HighscoreInhalt::Art::Tabelle,
                          .bytes = QByteArray(neu.size() + 1, '\0'),
                          .fehler = HighscoreFehler::Keiner};
    const ssize_t n = tk::readAtMost(fd, jetzt.bytes.data(), static_cast<std::size_t>(jetzt.bytes.size()));
    if (n < 0)
        return {.fehler = fehler, .stand = HighscoreErgebnis::Stand::Anders, .jetzt = unlesbar(errno)};
    jetzt.bytes.truncate(n);
    if (altGroesse > neu.size() ? jetzt.bytes.startsWith(alt) : jetzt.bytes == alt)
        return gescheitert(fehler);
    if (jetzt.bytes.startsWith(neu))
        return {.fehler = fehler, .stand = HighscoreErgebnis::Stand::Neu, .jetzt = {}};
    jetzt.bytes.truncate(kHighscoreFileSize);
    return {.fehler = fehler, .stand = HighscoreErgebnis::Stand::Anders, .jetzt = jetzt};
}

// Only where the folder takes no new file: the player's own regular file of that name with one link (never a
// link, a pipe or a device, never a file that other names share) is written from its start. What the write
// overwrites (the table's first bytes) is read first from the same file, to be put back when a later step fails.
HighscoreErgebnis imOrtSchreiben(int ordner, const QByteArray& bytes)
{
    struct stat st {};
    const FileDescriptor datei = tk::openRegular(kHighscoreDatei, O_RDWR, tk::Links::Refuse, &st, ordner);
    if (!datei.valid())
        return gescheitert(errno == ENOENT || errno == ELOOP || errno == EINVAL ? HighscoreFehler::OrdnerGesperrt
                                                                                : ausErrno(errno));
    if (st.st_nlink != 1 || st.st_uid != ::geteuid())
        return gescheitert(HighscoreFehler::OrdnerGesperrt);
    QByteArray alt(static_cast<qsizetype>(std::min<off_t>(st.st_size, bytes.size())), '\0');
    if (tk::readAtMost(datei.get(), alt.data(), static_cast<std::size_t>(alt.size())) != alt.size())
        return gescheitert(HighscoreFehler::Lesefehler);
    vorDemErsetzen();
    const mode_t modus = st.st_mode & 07777;
    const HighscoreFehler fehler = schreibenUndSichern(datei.get(), bytes, modus);
    if (fehler == HighscoreFehler::Keiner)
        return {.fehler = fehler, .stand = HighscoreErgebnis::Stand::Neu, .jetzt = {}};
    return zurueckschreiben(datei.get(), alt, st.st_size, modus, bytes, fehler);
}

// Gives the new file the old one's group, and as root its owner too (only root can give a file away). A first
// table gets as root the folder's owner and group, so that the player whose folder it is saves the next time.
// Done before the write: a change of owner or group clears the set-id bits, which the mode gives after it.
bool besitzerWieDasAlte(int fd, int ordner, const struct stat* alt)
{
    struct stat vorbild {};
    if (alt)
        vorbild = *alt;
    else if (::fstat(ordner, &vorbild) != 0)
        return false;
    struct stat neu {};
    if (::fstat(fd, &neu) != 0)
        return false;
    const bool root = ::geteuid() == 0;
    const bool besitzer = root && neu.st_uid != vorbild.st_uid;
    const bool gruppe = (alt || root) && neu.st_gid != vorbild.st_gid;
    return !(besitzer || gruppe) || gelingt(HighscoreSchritt::Besitzer, [&] {
        return ::fchown(fd, root ? vorbild.st_uid : static_cast<uid_t>(-1), vorbild.st_gid);
    });
}

// The old table's mode; a first table's is the umask's, but never writable by the group or others: the folder
// is the player's, and so is the table.
mode_t modusFuer(const struct stat* alt)
{
    return alt ? alt->st_mode & 07777 : 0666 & ~(aktuelleUmask() | S_IWGRP | S_IWOTH);
}

// How often a try of the lock that a signal interrupts is made again before the lock counts as failing. A try
// does not wait (LOCK_NB), so a signal seldom meets it even once.
constexpr int kSperrVersuche = 8;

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
    case HighscoreFehler::AnderesSpiel:
        return QStringLiteral("ein anderes Spiel speichert gerade in ihrem Ordner und ist nicht fertig geworden; "
                              "OK versucht es noch einmal");
    case HighscoreFehler::KeineSperre:
        return QStringLiteral("ihr Ordner lässt sich nicht sperren, und ohne Sperre könnte ein anderes Spiel "
                              "sie zugleich überschreiben");
    case HighscoreFehler::OrdnerUnlesbar:
        return QStringLiteral("ihr Ordner darf nicht gelesen werden, und nur einen lesbaren Ordner kann das Spiel "
                              "sperren, damit kein anderes Spiel sie zugleich überschreibt");
    case HighscoreFehler::RechteVerloren:
        return QStringLiteral("die neue Datei bekäme nicht die Rechte oder den Besitzer der alten");
    case HighscoreFehler::NeuVersperrt:
        return QStringLiteral("„highscores.dat.neu“ neben ihr versperrt der neuen Tabelle den Weg und lässt sich "
                              "nicht entfernen");
    case HighscoreFehler::LinkKreis:
        return QStringLiteral("sie ist ein Link, der im Kreis oder über zu viele Links führt");
    case HighscoreFehler::Schreibfehler: return QStringLiteral("sie lässt sich nicht schreiben");
    }
    return {};
}

HighscoreInhalt leseHighscoreDatei(int ordner)
{
    // A link is followed here: reading cannot change what it leads to. A pipe would block the reader and
    // a device is no table, so only a regular file is read.
    struct stat st {};
    if (::fstatat(ordner, kHighscoreDatei, &st, 0) != 0)
        return errno == ENOENT ? HighscoreInhalt{} : unlesbar(errno);
    if (!S_ISREG(st.st_mode))
        return ohneBytes(HighscoreInhalt::Art::KeineTabelle);
    const FileDescriptor datei = tk::openRegular(kHighscoreDatei, O_RDONLY, tk::Links::Follow, nullptr, ordner);
    if (!datei.valid()) {
        if (errno == ENOENT)
            return {};
        if (errno == EISDIR || errno == EINVAL)
            return ohneBytes(HighscoreInhalt::Art::KeineTabelle);
        return unlesbar(errno);
    }
    HighscoreInhalt inhalt{.art = HighscoreInhalt::Art::Tabelle,
                           .bytes = QByteArray(kHighscoreFileSize, '\0'),
                           .fehler = HighscoreFehler::Keiner};
    const ssize_t n = tk::readAtMost(datei.get(), inhalt.bytes.data(), static_cast<std::size_t>(inhalt.bytes.size()));
    if (n < 0)
        return ohneBytes(HighscoreInhalt::Art::Unlesbar, HighscoreFehler::Lesefehler);
    inhalt.bytes.truncate(n);
    return inhalt;
}

std::optional<HighscoreSperre> HighscoreSperre::nehmen(HighscoreFehler& warum)
{
    // The folder, not a lock file in it: a lock file could be missing, a link, unreadable or another
    // player's, and a folder the player may not write takes none. Reading the folder is all a lock needs.
    FileDescriptor ordner(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!ordner.valid()) {
        if (errno == EMFILE || errno == ENFILE)
            warum = HighscoreFehler::ZuVieleDateien;
        else
            warum = errno == EACCES || errno == EPERM ? HighscoreFehler::OrdnerUnlesbar : HighscoreFehler::KeineSperre;
        return std::nullopt;
    }
    bool gesperrt = false;
    for (int versuch = 0; versuch < kSperrVersuche && !gesperrt; ++versuch) {
        gesperrt = gelingt(HighscoreSchritt::Sperren, [&] { return ::flock(ordner.get(), LOCK_EX | LOCK_NB); });
        if (!gesperrt && errno != EINTR)
            break;
    }
    if (!gesperrt) {
        warum = errno == EWOULDBLOCK ? HighscoreFehler::AnderesSpiel : HighscoreFehler::KeineSperre;
        return std::nullopt;
    }
    warum = HighscoreFehler::Keiner;
    return HighscoreSperre(std::move(ordner));
}

HighscoreErgebnis speichereHighscoreDatei(const HighscoreSperre& sperre, const HighscoreNeu& neu)
{
    const int ordner = sperre.ordner();
    const HighscoreInhalt jetzt = leseHighscoreDatei(ordner);
    if (jetzt.art == HighscoreInhalt::Art::Unlesbar)
        return gescheitert(jetzt.fehler);
    struct stat alt {};
    if (!gelingt(HighscoreSchritt::Ansehen,
                 [&] { return ::fstatat(ordner, kHighscoreDatei, &alt, AT_SYMLINK_NOFOLLOW); })
        && errno != ENOENT)
        return gescheitert(ausErrno(errno));
    const bool altDa = S_ISREG(alt.st_mode);
    // A table the player made read-only stays as it is.
    if (altDa && ::faccessat(ordner, kHighscoreDatei, W_OK, AT_EACCESS) != 0)
        return gescheitert(HighscoreFehler::NichtErlaubt);
    const QByteArray bytes = neu(jetzt);
    if (::faccessat(ordner, ".", W_OK | X_OK, AT_EACCESS) != 0)
        return imOrtSchreiben(ordner, bytes);

    // Under the lock a new file left here is a save's that was cut off. O_EXCL then opens nothing that is
    // already there, a link included.
    if (::unlinkat(ordner, kHighscoreNeu, 0) != 0 && errno != ENOENT)
        return gescheitert(HighscoreFehler::NeuVersperrt);
    FileDescriptor datei;
    if (!gelingt(HighscoreSchritt::Anlegen, [&] {
            datei = FileDescriptor(
                ::openat(ordner, kHighscoreNeu, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            return datei.valid() ? 0 : -1;
        }))
        return gescheitert(ausErrno(errno));
    const auto wegwerfen = [&](HighscoreFehler fehler) {
        ::unlinkat(ordner, kHighscoreNeu, 0);
        return gescheitert(fehler);
    };
    if (!besitzerWieDasAlte(datei.get(), ordner, altDa ? &alt : nullptr))
        return wegwerfen(HighscoreFehler::RechteVerloren);
    if (const HighscoreFehler fehler = schreibenUndSichern(datei.get(), bytes, modusFuer(altDa ? &alt : nullptr));
        fehler != HighscoreFehler::Keiner)
        return wegwerfen(fehler);
    if (!datei.close())
        return wegwerfen(ausErrno(errno));
    vorDemErsetzen();
    // renameat() replaces the name itself, whatever stands there: a link, a pipe, a device node. A folder of
    // that name is not replaced.
    if (::renameat(ordner, kHighscoreNeu, ordner, kHighscoreDatei) != 0)
        return wegwerfen(ausErrno(errno));
    // The new name on the disk as well, so that a power cut right after the save keeps the new table.
    ::fsync(ordner);
    return {.fehler = HighscoreFehler::Keiner, .stand = HighscoreErgebnis::Stand::Neu, .jetzt = {}};
}

HighscoreEingriffe& highscoreEingriffe()
{
    static HighscoreEingriffe eingriffe;
    return eingriffe;
}
