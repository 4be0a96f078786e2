// Tests of "highscores.dat" on disk: the save under the folder's lock (two games at once, a save held past
// the other game's wait, OK pressed again while it waits, the window closed meanwhile, a folder that cannot be
// locked, the lock's bounded retry), the mode, owner, group and set-id bits kept or the save failed, a first
// table's mode, never writing through a link, in place only in a read-only folder and put back when it fails,
// create, write and flush errors, the flush before the table is replaced, a full disk, saves cut off, an
// unreadable table, a failed save shown once the lock is free, and in words that name what is in the way.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/HighscoreCodec.h"
#include "scores/HighscoreDatei.h"
#include "scores/UFHighscore.h"
#include "support/Child.h"
#include "support/Highscores.h"
#include "support/WorkDir.h"
#include "toolkit/Dialogs.h"
#include "toolkit/WidgetAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Entries printed readably in failures.
static void PrintTo(const THighscoreEintrag& e, std::ostream* out)
{
    *out << '{' << e.Name << ", " << e.Level << ", " << e.Score << '}';
}

namespace {

THighscoreTabelle leer()
{
    THighscoreTabelle t;
    t.fill({.Name = kLeer, .Level = 0, .Score = 0});
    return t;
}

// Ten entries "N1".."N10" with level r and the given scores (at most ten), defaults after them.
THighscoreTabelle tabelle(const std::vector<int>& scores)
{
    THighscoreTabelle t = leer();
    for (std::size_t i = 0; i < scores.size(); ++i)
        t[i] = {.Name = "N" + std::to_string(i + 1), .Level = static_cast<int>(i + 1), .Score = scores[i]};
    return t;
}

THighscoreTabelle gespeichert()
{
    THighscoreTabelle t = leer();
    decodeHighscores(readFile(kDatei), t);
    return t;
}

mode_t currentUmask()
{
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

// What lstat says of a name, and what it holds, to tell that it was left exactly as it was.
struct Stand {
    bool exists = false;
    mode_t mode = 0;
    ino_t inode = 0;
    dev_t rdev = 0;
    off_t size = 0;
    timespec mtime{};
    QByteArray content;  // a regular file's bytes
    QStringList entries; // a folder's entries

    static Stand of(const QString& path)
    {
        Stand s;
        struct stat st {};
        if (lstat(qPrintable(path), &st) != 0)
            return s;
        s.exists = true;
        s.mode = st.st_mode;
        s.inode = st.st_ino;
        s.rdev = st.st_rdev;
        s.size = st.st_size;
        s.mtime = st.st_mtim;
        if (S_ISREG(st.st_mode))
            s.content = readFile(path);
        if (S_ISDIR(st.st_mode))
            s.entries = QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        return s;
    }

    bool operator==(const Stand& o) const
    {
        return exists == o.exists && mode == o.mode && inode == o.inode && rdev == o.rdev && size == o.size
               && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec && content == o.content
               && entries == o.entries;
    }
};

class HighscoreDateiTest : public HighscoreWindows {
protected:
    ~HighscoreDateiTest() override { highscoreEingriffe() = {}; }

    // A game over with this result and the name typed, then OK.
    static void play(TFHighscore& h, int level, int score, const QString& name)
    {
        h.Eintragen(level, score);
        ASSERT_GT(h.Neuer_Platz, 0);
        h.NameEdit(h.Neuer_Platz).setText(name);
        h.BOK->click();
    }

    // The name is a regular file of its own, 320 bytes, holding the window's table; its mode is a first table's
    // (the umask's, never writable by group or others).
    static void expectOwnFile(const TFHighscore& h)
    {
        struct stat st {};
        ASSERT_EQ(lstat(qPrintable(kDatei), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << "mode " << std::oct << st.st_mode;
        EXPECT_EQ(st.st_size, 320);
        EXPECT_EQ(st.st_mode & 07777, 0666 & ~(currentUmask() | 022));
        EXPECT_EQ(readFile(kDatei), encodeHighscores(h.Eintraege));
    }

    // Nothing but the table is left in the folder (no new file of a save).
    void expectNoOtherFiles()
    {
        QStringList left = QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        left.removeAll(kDatei);
        EXPECT_TRUE(left.isEmpty()) << left.join(QStringLiteral(", ")).toStdString();
    }
};

// The folder's lock held by this test, as another game's save holds it.
class FremdeSperre {
public:
    FremdeSperre() : ordner_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        EXPECT_EQ(::flock(ordner_, LOCK_EX | LOCK_NB), 0) << strerror(errno);
    }
    ~FremdeSperre() { freigeben(); }
    FremdeSperre(const FremdeSperre&) = delete;
    FremdeSperre& operator=(const FremdeSperre&) = delete;
    void freigeben()
    {
        if (ordner_ >= 0)
            ::close(std::exchange(ordner_, -1));
    }

private:
    int ordner_;
};

// Fails the n-th call (counted from 1) of a step of the save with an errno; every other call runs as it is.
struct Stoerung {
    HighscoreSchritt schritt;
    int fehler;
    int beimAufruf = 1;
};

std::function<int(HighscoreSchritt)> stoeren(const std::vector<Stoerung>& stoerungen)
{
    auto aufrufe = std::make_shared<std::map<HighscoreSchritt, int>>();
    return [stoerungen, aufrufe](HighscoreSchritt s) {
        const int n = ++(*aufrufe)[s];
        for (const Stoerung& st : stoerungen)
            if (st.schritt == s && st.beimAufruf == n)
                return st.fehler;
        return 0;
    };
}

// Notes the error boxes, and whether the folder's lock could be taken while each of them stood open: flock on a
// second open of the folder, as another game's save takes it.
class SperrePruefenderHost : public RecordingHost {
public:
    void error(tk::Window& w, const QString& text) override
    {
        RecordingHost::error(w, text);
        const int ordner = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        sperreFrei.push_back(ordner >= 0 && ::flock(ordner, LOCK_EX | LOCK_NB) == 0);
        if (ordner >= 0)
            ::close(ordner);
    }
    std::vector<bool> sperreFrei;
};

int zaehle(const THighscoreTabelle& t, const THighscoreEintrag& e)
{
    return static_cast<int>(std::count(t.begin(), t.end(), e));
}

// The bytes saved for a result put into the table the file holds, as the window's save does.
HighscoreNeu eingereiht(const THighscoreEintrag& ergebnis)
{
    return [ergebnis](const HighscoreInhalt& jetzt) {
        THighscoreTabelle t = leer();
        decodeHighscores(jetzt.bytes, t);
        if (const int platz = einreihen(t, ergebnis.Level, ergebnis.Score); platz > 0)
            t[static_cast<std::size_t>(platz - 1)].Name = ergebnis.Name;
        return encodeHighscores(t);
    };
}

// Takes the lock, waiting while another holds it, and saves these bytes: what a save with no other game does.
HighscoreFehler speichern(const HighscoreNeu& neu)
{
    HighscoreFehler warum = HighscoreFehler::Keiner;
    std::optional<HighscoreSperre> sperre = HighscoreSperre::nehmen(warum);
    if (!sperre)
        return warum;
    return speichereHighscoreDatei(*sperre, neu).fehler;
}
HighscoreFehler speichern(const QByteArray& bytes)
{
    return speichern([bytes](const HighscoreInhalt&) { return bytes; });
}

// Another game in a process of its own (forked; as the player 65534 where asked): it takes the folder's lock,
// waiting while another game holds it, puts its result into the table the file holds and saves. Held, it stops
// just before it replaces the table until the test lets it go on.
class AnderesSpiel {
public:
    AnderesSpiel(const THighscoreEintrag& ergebnis, bool alsSpieler, bool gehalten)
        : sigpipe_(signal(SIGPIPE, SIG_IGN)) // a game that ended early is told to go on all the same
    {
        for (auto* p : {&wartet_, &gehalten_, &weiter_})
            EXPECT_EQ(pipe2(p->data(), O_CLOEXEC), 0);
        pid_ = fork();
        if (pid_ == 0)
            _exit(spielen(ergebnis, alsSpieler, gehalten));
        for (auto* p : {&wartet_, &gehalten_})
            ::close(std::exchange((*p)[1], -1));
        ::close(std::exchange(weiter_[0], -1));
    }
    ~AnderesSpiel()
    {
        weiter();
        ende();
        for (auto* p : {&wartet_, &gehalten_, &weiter_})
            for (int& fd : *p)
                if (fd >= 0)
                    ::close(std::exchange(fd, -1));
        signal(SIGPIPE, sigpipe_);
    }
    AnderesSpiel(const AnderesSpiel&) = delete;
    AnderesSpiel& operator=(const AnderesSpiel&) = delete;

    // Whether it found the lock taken and waits for it (false: it ended without waiting).
    bool wartet() { return einByte(wartet_[0]); }
    // Whether it stands just before it replaces the table (false: it ended before).
    bool gehalten() { return einByte(gehalten_[0]); }
    // A byte, not the pipe's end: a game forked later holds a copy of that end.
    void weiter()
    {
        if (weiter_[1] >= 0) [[maybe_unused]]
            const ssize_t n = ::write(weiter_[1], "g", 1);
        ::close(std::exchange(weiter_[1], -1));
    }
    // What its save gave.
    HighscoreFehler ende()
    {
        if (pid_ > 0) {
            int status = 0;
            waitpid(std::exchange(pid_, -1), &status, 0);
            ende_ = WIFEXITED(status) && WEXITSTATUS(status) < 20 ? static_cast<HighscoreFehler>(WEXITSTATUS(status))
                                                                  : HighscoreFehler::Schreibfehler;
        }
        return ende_;
    }

private:
    static bool einByte(int fd)
    {
        char c = 0;
        return ::read(fd, &c, 1) == 1;
    }

    int spielen(const THighscoreEintrag& ergebnis, bool alsSpieler, bool gehalten)
    {
        if (alsSpieler && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            return 30;
        if (gehalten)
            highscoreEingriffe().vorDemErsetzen = [this] {
                char c = 0;
                [[maybe_unused]] const ssize_t n = ::write(gehalten_[1], "h", 1);
                [[maybe_unused]] const ssize_t m = ::read(weiter_[0], &c, 1); // until the test says so
            };
        HighscoreFehler warum = HighscoreFehler::Keiner;
        std::optional<HighscoreSperre> sperre;
        for (bool gemeldet = false; !(sperre = HighscoreSperre::nehmen(warum));) {
            if (warum != HighscoreFehler::AnderesSpiel)
                return static_cast<int>(warum);
            if (!std::exchange(gemeldet, true)) [[maybe_unused]]
                const ssize_t n = ::write(wartet_[1], "w", 1);
            usleep(2000);
        }
        return static_cast<int>(speichereHighscoreDatei(*sperre, eingereiht(ergebnis)).fehler);
    }

    sighandler_t sigpipe_;
    pid_t pid_ = -1;
    HighscoreFehler ende_ = HighscoreFehler::Schreibfehler;
    std::array<int, 2> wartet_{-1, -1};
    std::array<int, 2> gehalten_{-1, -1};
    std::array<int, 2> weiter_{-1, -1};
};

uid_t ownerOf(const QString& name)
{
    struct stat st {};
    return lstat(qPrintable(name), &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
}

mode_t modeOf(const QString& name)
{
    struct stat st {};
    return lstat(qPrintable(name), &st) == 0 ? st.st_mode & 07777 : 0;
}

// What a link named "highscores.dat" leads to, in a folder of its own (someone else's, say).
enum class Ziel { Datei, Fehlt, Pipe, Geraet, Ordner };

struct LinkCase {
    Ziel ziel;
    const char* name;
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

std::string linkName(const ::testing::TestParamInfo<LinkCase>& param) { return param.param.name; }

class LinkedFile : public HighscoreDateiTest, public ::testing::WithParamInterface<LinkCase> {};

// The save replaces the link by a file of its own; what the link led to stays exactly as it was. A link
// to a regular file is still read (its table is the one shown and saved).
TEST_P(LinkedFile, IsReplacedByAFileOfItsOwnAndItsTargetIsLeftAlone)
{
    QTemporaryDir fremd;
    ASSERT_TRUE(fremd.isValid());
    const QString ziel = fremd.filePath(QStringLiteral("ziel"));
    const THighscoreTabelle fremdeTabelle = tabelle({500, 400, 300});
    switch (GetParam().ziel) {
    case Ziel::Datei:
        writeFile(ziel, encodeHighscores(fremdeTabelle));
        ASSERT_EQ(chmod(qPrintable(ziel), 0600), 0);
        break;
    case Ziel::Fehlt: break;
    case Ziel::Pipe: ASSERT_EQ(mkfifo(qPrintable(ziel), 0600), 0); break;
    case Ziel::Geraet:
        // A character device like /dev/null (1, 3), made here: only root may.
        if (mknod(qPrintable(ziel), S_IFCHR | 0666, makedev(1, 3)) != 0)
            GTEST_SKIP() << "no device node can be made here (not root)";
        break;
    case Ziel::Ordner:
        ASSERT_TRUE(QDir().mkpath(ziel));
        writeFile(ziel + QStringLiteral("/inhalt"), "eigener Inhalt");
        break;
    }
    ASSERT_EQ(symlink(qPrintable(ziel), qPrintable(kDatei)), 0);
    const Stand vorher = Stand::of(ziel);

    TFHighscore& h = open();
    EXPECT_EQ(h.Eintraege, GetParam().ziel == Ziel::Datei ? fremdeTabelle : leer());
    play(h, 4, 350, QStringLiteral("Neu"));

    EXPECT_EQ(Stand::of(ziel), vorher) << "the link's target was changed";
    expectOwnFile(h);
    const int platz = GetParam().ziel == Ziel::Datei ? 3 : 1;
    EXPECT_EQ(h.Eintraege[platz - 1], (THighscoreEintrag{.Name = "Neu", .Level = 4, .Score = 350}));
    expectNoOtherFiles();
}

INSTANTIATE_TEST_SUITE_P(Ziele, LinkedFile,
                         ::testing::Values(LinkCase{Ziel::Datei, "ToAFile"}, LinkCase{Ziel::Fehlt, "Dangling"},
                                           LinkCase{Ziel::Pipe, "ToAPipe"}, LinkCase{Ziel::Geraet, "ToADevice"},
                                           LinkCase{Ziel::Ordner, "ToAFolder"}),
                         linkName);

// Two games save into one folder at once, the first held just before it replaces the table while the second
// tries to save: the second waits for the first, and both results stay. Also where no lock file could serve
// them: a lock file of root's (mode 0600, as a root game with umask 077 left it), and a folder the player may
// not write, whose table is saved in place.
TEST_F(HighscoreDateiTest, TwoGamesSavingAtOnceBothKeepTheirResults)
{
    const bool root = geteuid() == 0;
    struct Case {
        const char* wo;
        bool nurAlsRoot;
        std::function<void()> vorbereiten;
    };
    const Case cases[] = {
        {"a folder of the player's", false, [] {}},
        {"beside a lock file of root's, mode 0600", true,
         [] {
             writeFile(QStringLiteral("highscores.lock"), "");
             ASSERT_EQ(chmod("highscores.lock", 0600), 0);
         }},
        {"a folder the player may not write", false, [] { ASSERT_EQ(chmod(".", 0555), 0); }},
    };
    const auto weg = qScopeGuard([] { chmod(".", 0755); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wo);
        if (c.nurAlsRoot && !root) {
            std::cout << "not tried (needs root): " << c.wo << "\n";
            continue;
        }
        ASSERT_EQ(chmod(".", 0755), 0);
        for (const QString& name : QDir().entryList(QDir::Files | QDir::Hidden))
            QFile::remove(name);
        writeFile(kDatei, table({100}, 10));
        if (root) {
            ASSERT_EQ(chown(".", 65534, 65534), 0);
            ASSERT_EQ(chown(qPrintable(kDatei), 65534, 65534), 0);
        }
        ASSERT_NO_FATAL_FAILURE(c.vorbereiten());

        AnderesSpiel anna({.Name = "Anna", .Level = 2, .Score = 90}, root, true);
        ASSERT_TRUE(anna.gehalten());
        AnderesSpiel berta({.Name = "Berta", .Level = 3, .Score = 80}, root, false);
        EXPECT_TRUE(berta.wartet()) << "the second game saved without waiting for the first";
        anna.weiter();
        EXPECT_EQ(anna.ende(), HighscoreFehler::Keiner);
        EXPECT_EQ(berta.ende(), HighscoreFehler::Keiner);
        EXPECT_EQ(readFile(kDatei), table({100}) + record("Anna", 2, 90) + record("Berta", 3, 80)
                                        + QByteArray(defaultRecord()).repeated(7));
    }
}

// Games in one folder, each in a process of its own, press OK at the same moment: every result the table
// can hold is kept (the ten best of them), none twice. A child reads the table at its set-up, enters its
// result, says it is ready and waits for the word to press OK.
std::string gamesName(const ::testing::TestParamInfo<int>& param) { return std::to_string(param.param); }

class SavingTogether : public HighscoreDateiTest, public ::testing::WithParamInterface<int> {};

TEST_P(SavingTogether, KeepsEveryResultTheTableCanHold)
{
    const QString role = childRole();
    if (role.startsWith(QStringLiteral("zugleich:"))) {
        const QStringList parts = role.mid(9).split(QLatin1Char('|'));
        ASSERT_EQ(parts.size(), 2);
        ASSERT_TRUE(QDir::setCurrent(parts[0]));
        const int n = parts[1].toInt();
        TFHighscore& h = open();
        h.Eintragen(n, 10 * n);
        ASSERT_GT(h.Neuer_Platz, 0);
        h.NameEdit(h.Neuer_Platz).setText(QStringLiteral("K%1").arg(n));
        writeFile(QStringLiteral("sync/bereit.%1").arg(n), "");
        for (int i = 0; i < 12000 && !QFile::exists(QStringLiteral("sync/los")); ++i)
            QThread::msleep(5);
        ASSERT_TRUE(QFile::exists(QStringLiteral("sync/los")));
        h.BOK->click();
        EXPECT_FALSE(h.BOK->visible()) << "the save failed";
        return;
    }

    const int games = GetParam();
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("sync")));
    std::vector<std::unique_ptr<QProcess>> children;
    for (int n = 1; n <= games; ++n)
        children.push_back(startThisTestInChild(QStringLiteral("zugleich:%1|%2").arg(work.path()).arg(n)));
    for (int i = 0; i < 12000; ++i) {
        if (QDir(QStringLiteral("sync")).entryList(QDir::Files).size() == games)
            break;
        QThread::msleep(5);
    }
    writeFile(QStringLiteral("sync/los"), "");
    for (auto& child : children) {
        const ChildRun run = finishChild(*child);
        EXPECT_TRUE(run.passed()) << run.output.toStdString();
    }

    THighscoreTabelle erwartet = leer();
    for (int platz = 1; platz <= std::min(games, 10); ++platz) {
        const int n = games + 1 - platz;
        erwartet[static_cast<std::size_t>(platz - 1)] = {.Name = "K" + std::to_string(n), .Level = n, .Score = 10 * n};
    }
    const THighscoreTabelle saved = gespeichert();
    const auto kept = std::count_if(saved.begin(), saved.end(), [](const THighscoreEintrag& e) { return e.Score > 0; });
    EXPECT_EQ(saved, erwartet) << kept << " results kept of " << games;
    EXPECT_EQ(readFile(kDatei).size(), 320);
    QDir(QStringLiteral("sync")).removeRecursively();
    expectNoOtherFiles();
}

INSTANTIATE_TEST_SUITE_P(Games, SavingTogether, ::testing::Values(2, 20), gamesName);

// Another game's save held past this game's wait: OK gives up with a box of its own reason, the name field and
// OK stay, the file keeps the other game's table; the other game's save is not disturbed and succeeds; OK once
// more, then, keeps both results.
TEST_F(HighscoreDateiTest, ASaveHeldPastTheWaitFailsWithItsOwnReasonAndCanBeTriedAgain)
{
    writeFile(kDatei, table({100}, 10));
    TFHighscore& h = open();
    h.Eintragen(2, 50);
    h.E2Name->setText(QStringLiteral("Berta"));
    highscoreEingriffe().wartezeit = std::chrono::milliseconds(200);
    RecordingHost host;
    tk::setDialogHost(&host);
    const auto zurueck = qScopeGuard([] { tk::setDialogHost(nullptr); });

    {
        AnderesSpiel anna({.Name = "Anna", .Level = 4, .Score = 90}, false, true);
        ASSERT_TRUE(anna.gehalten());
        h.BOK->click();
        ASSERT_EQ(host.errors.size(), 1u);
        EXPECT_TRUE(host.errors[0].endsWith(QStringLiteral("ein anderes Spiel speichert gerade in ihrem Ordner und "
                                                           "ist nicht fertig geworden; OK versucht es noch einmal.")))
            << host.errors[0].toStdString();
        EXPECT_TRUE(h.E2Name->visible());
        EXPECT_TRUE(h.BOK->visible());
        EXPECT_EQ(h.caption(), QStringLiteral("Highscores"));
        EXPECT_EQ(readFile(kDatei), table({100}, 10));
        anna.weiter();
        EXPECT_EQ(anna.ende(), HighscoreFehler::Keiner);
    }
    EXPECT_EQ(readFile(kDatei), table({100}) + record("Anna", 4, 90) + QByteArray(defaultRecord()).repeated(8));

    h.BOK->click();
    EXPECT_EQ(host.errors.size(), 1u);
    EXPECT_FALSE(h.BOK->visible());
    EXPECT_EQ(readFile(kDatei),
              table({100}) + record("Anna", 4, 90) + record("Berta", 2, 50) + QByteArray(defaultRecord()).repeated(7));
}

// While another game holds the lock, OK waits: the caption says so and events run on. OK pressed again during
// the wait starts no second wait and no second save; the result is saved once the other game is done.
TEST_F(HighscoreDateiTest, OkPressedAgainWhileItWaitsSavesOnce)
{
    writeFile(kDatei, table({100}, 10));
    TFHighscore& h = open();
    h.Eintragen(2, 50);
    h.E2Name->setText(QStringLiteral("Berta"));
    int ersetzt = 0;
    highscoreEingriffe().vorDemErsetzen = [&] { ++ersetzt; };
    // A second wait nested in the first would wait for the lock the first takes meanwhile: it gives up soon.
    highscoreEingriffe().wartezeit = std::chrono::seconds(2);
    RecordingHost host;
    tk::setDialogHost(&host);
    const auto zurueck = qScopeGuard([] { tk::setDialogHost(nullptr); });

    FremdeSperre fremd;
    QString waehrend;
    QTimer::singleShot(100, [&] {
        h.BOK->click(); // again, during the wait
        waehrend = h.caption();
    });
    QTimer::singleShot(300, [&] {
        writeFile(kDatei, table({100, 90}, 10)); // the other game's save
        fremd.freigeben();
    });
    h.BOK->click();

    EXPECT_EQ(waehrend, QStringLiteral("Highscores \u2013 warte auf ein anderes Spiel, das gerade speichert \u2026"));
    EXPECT_EQ(h.caption(), QStringLiteral("Highscores"));
    EXPECT_EQ(ersetzt, 1);
    EXPECT_TRUE(host.errors.empty()) << host.errors.front().toStdString();
    EXPECT_EQ(readFile(kDatei), table({100, 90}) + record("Berta", 2, 50) + QByteArray(defaultRecord()).repeated(7));
    EXPECT_FALSE(h.BOK->visible());
}

// The game window closed while OK waits for the lock: the wait ends at once and nothing is saved.
TEST_F(HighscoreDateiTest, ClosingTheGameWhileWaitingForTheLockSavesNothing)
{
    if (childRole() != QStringLiteral("beenden")) {
        const ChildRun run = runThisTestInChild(QStringLiteral("beenden"));
        EXPECT_TRUE(run.passed()) << run.output.toStdString();
        return;
    }
    writeFile(kDatei, table({100}, 10));
    TFHighscore& h = open();
    h.Eintragen(2, 50);
    FremdeSperre fremd;
    // As the game window's close does: every event loop ends (this process's loops stay ended).
    QTimer::singleShot(100, [] { QCoreApplication::exit(0); });
    h.BOK->click();
    fremd.freigeben();
    EXPECT_EQ(readFile(kDatei), table({100}, 10));
    EXPECT_TRUE(h.BOK->visible());
}

// The highscore window closed by the player while OK waits: the wait ends, nothing is saved, no box.
TEST_F(HighscoreDateiTest, ClosingTheWindowWhileItWaitsSavesNothing)
{
    writeFile(kDatei, table({100}, 10));
    TFHighscore& h = open();
    h.show();
    h.Eintragen(2, 50);
    RecordingHost host;
    tk::setDialogHost(&host);
    const auto zurueck = qScopeGuard([] { tk::setDialogHost(nullptr); });
    FremdeSperre fremd;
    QTimer::singleShot(100, &tk::qtWidget(h), [&] { h.close(); });
    h.BOK->click();
    fremd.freigeben();
    EXPECT_FALSE(h.isVisible());
    EXPECT_TRUE(host.errors.empty());
    EXPECT_EQ(readFile(kDatei), table({100}, 10));
}

// A folder that cannot be locked (a file system without locks, or one the player may not read) saves nothing:
// a box says why, the old table stays whole, the name field and OK stay.
TEST_F(HighscoreDateiTest, WithoutALockNothingIsSaved)
{
    writeFile(kDatei, table({100}, 10));
    TFHighscore& h = open();
    h.Eintragen(2, 50);
    RecordingHost host;
    tk::setDialogHost(&host);
    const auto zurueck = qScopeGuard([] { tk::setDialogHost(nullptr); });
    highscoreEingriffe().fehler = [](HighscoreSchritt s) { return s == HighscoreSchritt::Sperren ? ENOLCK : 0; };
    h.BOK->click();
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_TRUE(
        host.errors[0].endsWith(QStringLiteral("ihr Ordner l\u00E4sst sich nicht sperren, und ohne Sperre "
                                               "k\u00F6nnte ein anderes Spiel sie zugleich \u00FCberschreiben.")))
        << host.errors[0].toStdString();
    EXPECT_TRUE(h.BOK->visible());
    EXPECT_EQ(readFile(kDatei), table({100}, 10));
    expectNoOtherFiles();
}

// Two games in one folder: the second to press OK keeps the result the first saved meanwhile. Its own
// result goes to its rank in the table read at OK (below an equal score), and the window shows that table.
TEST_F(HighscoreDateiTest, ASecondGameKeepsWhatTheFirstSavedMeanwhile)
{
    writeFile(kDatei, encodeHighscores(tabelle({100, 80, 60, 40, 20})));
    TFHighscore& anna = open(); // both games read the table at their level set-up
    TFHighscore& berta = open();

    anna.Eintragen(3, 60);
    ASSERT_EQ(anna.Neuer_Platz, 4);
    play(berta, 5, 90, QStringLiteral("Berta"));
    anna.NameEdit(4).setText(QStringLiteral("Anna"));
    anna.BOK->click();

    THighscoreTabelle erwartet = tabelle({100, 90, 80, 60, 60, 40, 20});
    erwartet[1] = {.Name = "Berta", .Level = 5, .Score = 90};
    erwartet[2] = {.Name = "N2", .Level = 2, .Score = 80};
    erwartet[3] = {.Name = "N3", .Level = 3, .Score = 60};
    erwartet[4] = {.Name = "Anna", .Level = 3, .Score = 60};
    erwartet[5] = {.Name = "N4", .Level = 4, .Score = 40};
    erwartet[6] = {.Name = "N5", .Level = 5, .Score = 20};
    EXPECT_EQ(gespeichert(), erwartet);
    EXPECT_EQ(readFile(kDatei).size(), 320);
    EXPECT_EQ(anna.Eintraege, erwartet);
    EXPECT_EQ(anna.Neuer_Platz, 5);
    for (int platz = 1; platz <= 10; ++platz) {
        const THighscoreEintrag& e = erwartet[static_cast<std::size_t>(platz - 1)];
        EXPECT_EQ(anna.NameLabel(platz).text(), QString::fromStdString(e.Name)) << "rank " << platz;
        EXPECT_EQ(anna.ScoreLabel(platz).text(), QString::number(e.Score)) << "rank " << platz;
        EXPECT_EQ(anna.LevelLabel(platz).text(), QString::number(e.Level)) << "rank " << platz;
    }
    EXPECT_FALSE(anna.BOK->visible());
    expectNoOtherFiles();
}

// A result that no longer fits the table read at OK (ten better ones were saved meanwhile) enters nothing:
// the file keeps those ten, and so does the window.
TEST_F(HighscoreDateiTest, AResultThatNoLongerFitsEntersNothing)
{
    TFHighscore& h = open();
    h.Eintragen(2, 40);
    h.E1Name->setText(QStringLiteral("Anna"));
    const THighscoreTabelle besser = tabelle({1000, 900, 800, 700, 600, 500, 400, 300, 200, 100});
    writeFile(kDatei, encodeHighscores(besser));
    h.BOK->click();
    EXPECT_EQ(readFile(kDatei), encodeHighscores(besser));
    EXPECT_EQ(h.Eintraege, besser);
    EXPECT_EQ(h.Neuer_Platz, 0);
    EXPECT_EQ(h.L1Name->text(), QStringLiteral("N1"));
}

// A second OK (the button is hidden after the first, but its handler may run again) saves the result once.
TEST_F(HighscoreDateiTest, TheResultIsEnteredOnceThoughOkRunsTwice)
{
    TFHighscore& h = open();
    play(h, 2, 40, QStringLiteral("Anna"));
    h.BOKClick(h.BOK);
    THighscoreTabelle erwartet = leer();
    erwartet[0] = {.Name = "Anna", .Level = 2, .Score = 40};
    EXPECT_EQ(gespeichert(), erwartet);
    EXPECT_EQ(h.Eintraege, erwartet);
}

// The new table keeps the mode of the one it replaces (0640: not the mode the new file is made with), and as
// root its owner and group; a step that cannot give it them fails the save with its reason and leaves the old
// table whole, its mode and owner too, with nothing left beside it. Looking at the old table failing fails it.
TEST_F(HighscoreDateiTest, TheModeAndOwnerAreKeptOrTheSaveFails)
{
    const bool root = geteuid() == 0;
    struct Case {
        const char* was;
        HighscoreSchritt schritt;
        int fehler; // 0: none
        HighscoreFehler ergebnis;
    };
    const Case cases[] = {
        {"nothing fails", HighscoreSchritt::Modus, 0, HighscoreFehler::Keiner},
        {"fchmod fails", HighscoreSchritt::Modus, EPERM, HighscoreFehler::RechteVerloren},
        {"fchown fails", HighscoreSchritt::Besitzer, EPERM, HighscoreFehler::RechteVerloren},
        {"lstat of the old table fails", HighscoreSchritt::Ansehen, EIO, HighscoreFehler::Schreibfehler},
    };
    const QByteArray alt = table({100}, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.was);
        if (c.schritt == HighscoreSchritt::Besitzer && !root) {
            std::cout << "not tried (needs root to give the old table another owner): " << c.was << "\n";
            continue;
        }
        writeFile(kDatei, alt);
        ASSERT_EQ(chmod(qPrintable(kDatei), 0640), 0);
        if (root) {
            ASSERT_EQ(chown(qPrintable(kDatei), 65534, 65534), 0);
        }
        const uid_t besitzer = ownerOf(kDatei);
        highscoreEingriffe().fehler = [&](HighscoreSchritt s) { return s == c.schritt ? c.fehler : 0; };
        EXPECT_EQ(speichern(table({500}, 10)), c.ergebnis);
        EXPECT_EQ(readFile(kDatei), c.ergebnis == HighscoreFehler::Keiner ? table({500}, 10) : alt);
        EXPECT_EQ(modeOf(kDatei), 0640u);
        EXPECT_EQ(ownerOf(kDatei), besitzer);
        expectNoOtherFiles();
    }
}

// Root plays once in a player's folder, then the player: the table stays the player's, and the player's
// later saves are kept. Also where root made the first table of all.
TEST_F(HighscoreDateiTest, RootSavingInAPlayersFolderLeavesTheTableThePlayers)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to play as root and as another user";
    const auto alsSpieler = [](const QByteArray& bytes) {
        const pid_t pid = fork();
        if (pid == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
                _exit(90);
            _exit(speichern(bytes) == HighscoreFehler::Keiner ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    };
    for (const bool tableThere : {true, false}) {
        SCOPED_TRACE(tableThere ? "the player's table there" : "no table yet");
        QFile::remove(kDatei);
        ASSERT_EQ(chown(".", 65534, 65534), 0);
        if (tableThere) {
            ASSERT_EQ(alsSpieler(table({50}, 10)), 0);
            ASSERT_EQ(ownerOf(kDatei), 65534u);
        }
        EXPECT_EQ(speichern(table({100}, 10)), HighscoreFehler::Keiner); // root
        EXPECT_EQ(ownerOf(kDatei), 65534u) << "root's save took the table from the player";
        EXPECT_EQ(alsSpieler(table({200}, 10)), 0) << "the player's save was refused";
        EXPECT_EQ(readFile(kDatei), table({200}, 10));
        EXPECT_EQ(ownerOf(kDatei), 65534u);
    }
}

// A read-only folder whose "highscores.dat" is a hard link to another file: the other file is not written,
// and the save fails. A file of the player's with one link is still rewritten in place (test_Faults).
TEST_F(HighscoreDateiTest, AHardLinkInAReadOnlyFolderIsNotWrittenThrough)
{
    if (ranWithoutPermissionOverride())
        return;
    const QByteArray anders = "eine ganz andere Datei, die nicht verloren gehen darf";
    writeFile(QStringLiteral("anders"), anders);
    ASSERT_EQ(link("anders", qPrintable(kDatei)), 0);
    ASSERT_EQ(chmod(".", 0555), 0);
    EXPECT_EQ(speichern(table({100}, 10)), HighscoreFehler::OrdnerGesperrt);
    EXPECT_EQ(readFile(QStringLiteral("anders")), anders);
}

// Every error making the new file (creating, writing, cutting and flushing it), other than a folder that takes
// none, fails the save and leaves the old file whole, in its place (never rewritten in place) and with no file
// left beside it.
TEST_F(HighscoreDateiTest, AnErrorMakingTheNewFileFailsTheSaveAndKeepsTheOldFile)
{
    struct Case {
        HighscoreSchritt schritt;
        int error;
        HighscoreFehler fehler;
    };
    const Case cases[] = {
        {HighscoreSchritt::Anlegen, ENOSPC, HighscoreFehler::KeinPlatz},
        {HighscoreSchritt::Anlegen, EDQUOT, HighscoreFehler::KeinPlatz},
        {HighscoreSchritt::Anlegen, EACCES, HighscoreFehler::NichtErlaubt},
        {HighscoreSchritt::Anlegen, EIO, HighscoreFehler::Schreibfehler},
        {HighscoreSchritt::Anlegen, EMFILE, HighscoreFehler::ZuVieleDateien},
        {HighscoreSchritt::Anlegen, EEXIST, HighscoreFehler::Schreibfehler},
        {HighscoreSchritt::Schreiben, ENOSPC, HighscoreFehler::KeinPlatz},
        {HighscoreSchritt::Schreiben, EIO, HighscoreFehler::Schreibfehler},
        {HighscoreSchritt::Kuerzen, EIO, HighscoreFehler::Schreibfehler},
        {HighscoreSchritt::Sichern, EIO, HighscoreFehler::Schreibfehler},
        {HighscoreSchritt::Sichern, EDQUOT, HighscoreFehler::KeinPlatz},
    };
    const QByteArray alt = table({100, 90}, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(c.schritt) << ": " << strerror(c.error));
        writeFile(kDatei, alt);
        struct stat vorher {};
        ASSERT_EQ(lstat(qPrintable(kDatei), &vorher), 0);
        highscoreEingriffe().fehler = stoeren({{c.schritt, c.error}});
        EXPECT_EQ(speichern(table({500}, 10)), c.fehler);
        struct stat nachher {};
        ASSERT_EQ(lstat(qPrintable(kDatei), &nachher), 0);
        EXPECT_EQ(nachher.st_ino, vorher.st_ino);
        EXPECT_EQ(readFile(kDatei), alt);
        expectNoOtherFiles();
    }
}

// A real full disk (a tmpfs of 16 KB, and one with no inode left): the save fails, the old file whole.
TEST_F(HighscoreDateiTest, AFullDiskFailsTheSaveAndKeepsTheOldFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    for (const char* options : {"size=16k,nr_inodes=64", "size=1m,nr_inodes=4"}) {
        SCOPED_TRACE(options);
        ASSERT_TRUE(QDir().mkdir(QStringLiteral("voll")));
        if (mount("tmpfs", "voll", "tmpfs", 0, options) != 0)
            GTEST_SKIP() << "no tmpfs can be mounted here: " << strerror(errno);
        const auto aushaengen = qScopeGuard([] {
            QDir::setCurrent(QStringLiteral(".."));
            umount("voll");
            QDir().rmdir(QStringLiteral("voll"));
        });
        ASSERT_TRUE(QDir::setCurrent(QStringLiteral("voll")));
        const QByteArray alt = table({100, 90}, 10);
        writeFile(kDatei, alt);
        // Fills what is left: blocks, or inodes.
        for (int i = 0; i < 100; ++i) {
            QFile f(QStringLiteral("fuell%1").arg(i));
            if (!f.open(QIODevice::WriteOnly))
                break;
            if (f.write(QByteArray(4096, 'x')) != 4096 || !f.flush())
                break;
        }
        EXPECT_EQ(speichern(table({500}, 10)), HighscoreFehler::KeinPlatz);
        EXPECT_EQ(readFile(kDatei), alt);
        EXPECT_FALSE(QFile::exists(QString::fromLatin1(kHighscoreNeu)));
    }
}

// A save killed just before it replaces the table leaves its new file and the old table whole; the next save
// (under the lock, where no other save is under way) removes that file, whatever it is, and saves.
TEST_F(HighscoreDateiTest, TheNextSaveRemovesTheFileOfASaveCutOff)
{
    writeFile(kDatei, table({100}, 10));
    const pid_t pid = fork();
    if (pid == 0) {
        highscoreEingriffe().vorDemErsetzen = [] { raise(SIGKILL); };
        speichern(table({500}, 10));
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(readFile(kDatei), table({100}, 10));
    ASSERT_EQ(readFile(QString::fromLatin1(kHighscoreNeu)), table({500}, 10));

    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link left in its place" : "the file the kill left");
        if (link) {
            writeFile(QStringLiteral("ziel"), "bleibt");
            ASSERT_EQ(symlink("ziel", kHighscoreNeu), 0);
        }
        EXPECT_EQ(speichern(table({200}, 10)), HighscoreFehler::Keiner);
        EXPECT_EQ(readFile(kDatei), table({200}, 10));
        EXPECT_FALSE(QFileInfo::exists(QString::fromLatin1(kHighscoreNeu)));
        EXPECT_FALSE(QFileInfo(QString::fromLatin1(kHighscoreNeu)).isSymLink());
    }
    EXPECT_EQ(readFile(QStringLiteral("ziel")), "bleibt");
}

// A table that is there but cannot be read (mode 0200) is never replaced: not by the file function, and
// not by the window, which shows the defaults and says why it did not save.
TEST_F(HighscoreDateiTest, ATableThatCannotBeReadIsNeverReplaced)
{
    if (ranWithoutPermissionOverride())
        return;
    const QByteArray alt = table({100, 90}, 10);
    writeFile(kDatei, alt);
    ASSERT_EQ(chmod(qPrintable(kDatei), 0200), 0);
    EXPECT_EQ(leseHighscoreDatei().art, HighscoreInhalt::Art::Unlesbar);
    EXPECT_EQ(speichern(table({500}, 10)), HighscoreFehler::LesenVerboten);

    RecordingHost host;
    tk::setDialogHost(&host);
    TFHighscore& h = open();
    h.Eintragen(2, 50);
    h.E1Name->setText(QStringLiteral("Anna"));
    h.BOK->click();
    tk::setDialogHost(nullptr);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_TRUE(host.errors[0].endsWith(QStringLiteral("sie darf nicht gelesen werden.")))
        << host.errors[0].toStdString();
    ASSERT_EQ(chmod(qPrintable(kDatei), 0600), 0);
    EXPECT_EQ(readFile(kDatei), alt);
}

// A failed save is said: an error box names the file and the reason, shown once the folder's lock is free again;
// the name field and OK stay, and OK pressed again once the cause is gone saves the result.
TEST_F(HighscoreDateiTest, AFailedSaveIsShownAndCanBeTriedAgain)
{
    writeFile(kDatei, table({100}, 10));
    TFHighscore& h = open();
    h.Eintragen(2, 50);
    h.E2Name->setText(QStringLiteral("Anna"));
    SperrePruefenderHost host;
    tk::setDialogHost(&host);
    highscoreEingriffe().fehler = [](HighscoreSchritt s) { return s == HighscoreSchritt::Anlegen ? ENOSPC : 0; };
    h.BOK->click();
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_TRUE(host.sperreFrei[0]) << "the box stood open while the save held the folder's lock";
    EXPECT_EQ(host.errors[0], QStringLiteral("Die Highscore-Datei \u201E%1\u201C konnte nicht gespeichert werden: "
                                             "auf dem Datentr\u00E4ger ist kein Platz mehr.")
                                  .arg(work.file(kDatei)));
    EXPECT_TRUE(h.E2Name->visible());
    EXPECT_TRUE(h.BOK->visible());
    EXPECT_EQ(readFile(kDatei), table({100}, 10));

    highscoreEingriffe().fehler = nullptr;
    h.BOK->click();
    tk::setDialogHost(nullptr);
    EXPECT_EQ(host.errors.size(), 1u);
    EXPECT_FALSE(h.E2Name->visible());
    EXPECT_FALSE(h.BOK->visible());
    EXPECT_EQ(readFile(kDatei), table({100}) + record("Anna", 2, 50) + QByteArray(defaultRecord()).repeated(8));
}

// A read-only folder holding the player's own table, which is rewritten in place. A step that fails once (the
// write, the cut to ten records, the mode, the flush) leaves the table as it was: its old bytes put back, a
// shorter table cut back to its size (past ten records, what the cut removed stays cut: no game reads it). The
// box says why, and stands while the folder's lock is free; OK again enters the result once. Where putting the
// old bytes back fails as well, the box says what the table holds now, and OK again still enters the result once.
TEST_F(HighscoreDateiTest, AFailedRewriteInPlaceEntersTheResultOnce)
{
    if (ranWithoutPermissionOverride())
        return;
    enum class Danach { Alt, Neu, Gemischt };
    struct Case {
        const char* was;
        std::vector<Stoerung> stoerungen;
        QByteArray alt;
        Danach danach;
        const char* box;   // the end of the box's text
        bool drin = false; // the file holds the result after the failure
    };
    const QByteArray zehn = table({100, 90, 80, 70, 60, 50, 40, 30, 20, 10});
    const QByteArray elf = table({100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 5});
    const QByteArray kurz = table({100, 90, 80, 70}).left(100); // three records and four bytes
    // A record and the start of the result's, up to its gap, which holds bytes: the result put back from its
    // start with the new bytes after it reads as the result, though the file is neither table.
    const QByteArray angefangen = table({100}) + record("Zed", 7, 85).left(21) + "\x01\x02\x03";
    const char* schreibfehler = "konnte nicht gespeichert werden: sie l\u00E4sst sich nicht schreiben.";
    const Case cases[] = {
        {"the write fails", {{HighscoreSchritt::Schreiben, EIO}}, zehn, Danach::Alt, schreibfehler},
        {"the cut fails", {{HighscoreSchritt::Kuerzen, EIO}}, zehn, Danach::Alt, schreibfehler},
        {"the cut of eleven records fails", {{HighscoreSchritt::Kuerzen, EIO}}, elf, Danach::Alt, schreibfehler},
        {"the mode fails",
         {{HighscoreSchritt::Modus, EPERM}},
         zehn,
         Danach::Alt,
         "konnte nicht gespeichert werden: die neue Datei bek\u00E4me nicht die Rechte oder den Besitzer der alten."},
        {"fsync fails", {{HighscoreSchritt::Sichern, EIO}}, zehn, Danach::Alt, schreibfehler},
        {"fsync fails, the quota full",
         {{HighscoreSchritt::Sichern, EDQUOT}},
         zehn,
         Danach::Alt,
         "konnte nicht gespeichert werden: auf dem Datentr\u00E4ger ist kein Platz mehr."},
        {"fsync of a short table fails", {{HighscoreSchritt::Sichern, EIO}}, kurz, Danach::Alt, schreibfehler},
        {"fsync fails, then writing the old bytes back",
         {{HighscoreSchritt::Sichern, EIO}, {HighscoreSchritt::Schreiben, EIO, 2}},
         zehn,
         Danach::Neu,
         "konnte nicht sicher gespeichert werden: sie l\u00E4sst sich nicht schreiben. Sie h\u00E4lt schon die neue "
         "Tabelle, doch die alte lie\u00DF sich nicht zur\u00FCckschreiben.",
         true},
        {"fsync of a short table fails, then cutting it back",
         {{HighscoreSchritt::Sichern, EIO}, {HighscoreSchritt::Kuerzen, EIO, 2}},
         kurz,
         Danach::Gemischt,
         "konnte nicht gespeichert werden: sie l\u00E4sst sich nicht schreiben. Die alte lie\u00DF sich danach nicht "
         "ganz zur\u00FCckschreiben: sie h\u00E4lt jetzt weder die alte noch die neue Tabelle."},
        {"fsync fails, then cutting back a table that reads as the result then",
         {{HighscoreSchritt::Sichern, EIO}, {HighscoreSchritt::Kuerzen, EIO, 2}},
         angefangen,
         Danach::Gemischt,
         "konnte nicht gespeichert werden: sie l\u00E4sst sich nicht schreiben. Die alte lie\u00DF sich danach nicht "
         "ganz zur\u00FCckschreiben: sie h\u00E4lt jetzt weder die alte noch die neue Tabelle.",
         true},
    };
    const THighscoreEintrag zed{.Name = "Zed", .Level = 7, .Score = 85};
    const auto weg = qScopeGuard([] { chmod(".", 0755); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.was);
        ASSERT_EQ(chmod(".", 0755), 0);
        writeFile(kDatei, c.alt);
        ASSERT_EQ(chmod(qPrintable(kDatei), 0644), 0);
        ASSERT_EQ(chmod(".", 0555), 0);
        struct stat vorher {};
        ASSERT_EQ(lstat(qPrintable(kDatei), &vorher), 0);
        HighscoreInhalt altInhalt;
        altInhalt.bytes = c.alt.left(kHighscoreFileSize);
        const QByteArray neu = eingereiht(zed)(altInhalt);

        TFHighscore& h = open();
        h.Eintragen(zed.Level, zed.Score);
        const int platz = h.Neuer_Platz;
        ASSERT_GT(platz, 0);
        h.NameEdit(platz).setText(QStringLiteral("Zed"));
        SperrePruefenderHost host;
        tk::setDialogHost(&host);
        const auto zurueck = qScopeGuard([] { tk::setDialogHost(nullptr); });
        highscoreEingriffe().fehler = stoeren(c.stoerungen);
        h.BOK->click();
        highscoreEingriffe().fehler = nullptr;

        EXPECT_EQ(host.errors.size(), 1u);
        if (!host.errors.empty()) {
            EXPECT_TRUE(host.errors[0].endsWith(QString::fromUtf8(c.box))) << host.errors[0].toStdString();
            EXPECT_TRUE(host.sperreFrei[0]) << "the box stood open while the save held the folder's lock";
        }
        const QByteArray danach = readFile(kDatei);
        switch (c.danach) {
        case Danach::Alt: EXPECT_EQ(danach, c.alt); break;
        case Danach::Neu: EXPECT_EQ(danach, neu); break;
        case Danach::Gemischt:
            EXPECT_NE(danach, c.alt);
            EXPECT_NE(danach, neu);
            break;
        }
        EXPECT_EQ(modeOf(kDatei), 0644u);
        EXPECT_TRUE(h.BOK->visible()) << "OK is gone: the save cannot be tried again";
        EXPECT_EQ(h.NameEdit(platz).visible(), !c.drin)
            << "the name field shown for a result the table holds, or gone for one it lacks";

        h.BOK->click();
        EXPECT_EQ(host.errors.size(), 1u);
        EXPECT_FALSE(h.BOK->visible());
        EXPECT_EQ(zaehle(gespeichert(), zed), 1) << "the result is not in the table once";
        if (c.danach != Danach::Gemischt || c.drin) {
            EXPECT_EQ(readFile(kDatei), neu) << "the rest of the table changed";
        }
        struct stat nachher {};
        ASSERT_EQ(lstat(qPrintable(kDatei), &nachher), 0);
        EXPECT_EQ(nachher.st_ino, vorher.st_ino) << "not written in place";
        expectNoOtherFiles();
    }
}

// Runs a save as a player who is not root (root keeps set-id bits through a write): as root in a child as the
// account 65534, whom the folder and the table are given first; else here. What it gives is the save's result.
HighscoreFehler alsSpielerSpeichern(const QByteArray& bytes)
{
    if (geteuid() != 0)
        return speichern(bytes);
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
            _exit(90);
        _exit(static_cast<int>(speichern(bytes)));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) < 20 ? static_cast<HighscoreFehler>(WEXITSTATUS(status))
                                                         : HighscoreFehler::Schreibfehler;
}

// A table with set-id bits, saved by a player who is not root: a new file in a folder the player may write in,
// and in place in one the player may not: the table keeps its mode, the bits the write clears given back after
// it. A table of a group that is not the player's (made by root) cannot have its set-group-id bit given back: the
// save fails with its reason and the old bytes stay (in place the write has cleared the bit already).
TEST_F(HighscoreDateiTest, ATablesSetIdBitsAreKeptWhenAPlayerSaves)
{
    const bool root = geteuid() == 0;
    struct Case {
        mode_t ordner;
        mode_t modus;
        bool fremdeGruppe; // the table's group root's, not the player's
        HighscoreFehler fehler;
    };
    const Case cases[] = {
        {0755, 06755, false, HighscoreFehler::Keiner},        {0755, 04600, false, HighscoreFehler::Keiner},
        {0755, 02710, false, HighscoreFehler::Keiner},        {0555, 06755, false, HighscoreFehler::Keiner},
        {0555, 04600, false, HighscoreFehler::Keiner},        {0555, 02710, false, HighscoreFehler::Keiner},
        {0755, 02710, true, HighscoreFehler::RechteVerloren}, {0555, 02710, true, HighscoreFehler::RechteVerloren},
    };
    const auto weg = qScopeGuard([] { chmod(".", 0755); });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "folder " << std::oct << c.ordner << ", table " << c.modus
                                        << (c.fremdeGruppe ? " of root's group" : ""));
        if (c.fremdeGruppe && !root) {
            std::cout << "not tried (needs root to give the table a group not the player's)\n";
            continue;
        }
        ASSERT_EQ(chmod(".", 0755), 0);
        const QByteArray alt = table({100}, 10);
        writeFile(kDatei, alt);
        if (root) {
            ASSERT_EQ(chown(".", 65534, 65534), 0);
            ASSERT_EQ(chown(qPrintable(kDatei), 65534, c.fremdeGruppe ? 0 : 65534), 0);
        }
        ASSERT_EQ(chmod(qPrintable(kDatei), c.modus), 0);
        ASSERT_EQ(chmod(".", c.ordner), 0);
        EXPECT_EQ(alsSpielerSpeichern(table({200}, 10)), c.fehler);
        const bool gespeichert = c.fehler == HighscoreFehler::Keiner;
        EXPECT_EQ(readFile(kDatei), gespeichert ? table({200}, 10) : alt);
        if (gespeichert || c.ordner == 0755) {
            EXPECT_EQ(modeOf(kDatei), c.modus);
        }
    }
}

// A first table is made with the player's umask, but never writable by the group or others; a table that is
// there keeps its mode, also one that others may write.
TEST_F(HighscoreDateiTest, AFirstTableIsWritableByThePlayerAlone)
{
    struct Case {
        mode_t umask;
        mode_t alt; // 0: no table yet
        mode_t modus;
    };
    const Case cases[] = {
        {000, 0, 0644}, {002, 0, 0644},    {022, 0, 0644},    {027, 0, 0640},
        {077, 0, 0600}, {000, 0666, 0666}, {077, 0664, 0664},
    };
    const mode_t vorher = umask(022);
    const auto zurueck = qScopeGuard([vorher] { umask(vorher); });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << c.umask << ", table " << c.alt);
        QFile::remove(kDatei);
        if (c.alt != 0) {
            writeFile(kDatei, table({100}, 10));
            ASSERT_EQ(chmod(qPrintable(kDatei), c.alt), 0);
        }
        umask(c.umask);
        EXPECT_EQ(speichern(table({200}, 10)), HighscoreFehler::Keiner);
        umask(022);
        EXPECT_EQ(readFile(kDatei), table({200}, 10));
        EXPECT_EQ(modeOf(kDatei), c.modus);
    }
}

// A save that cannot be made says what is really in its way: a folder where the new file is written first, a
// folder that cannot be read (the lock needs it read), a table that is a link to itself. Nothing is changed.
TEST_F(HighscoreDateiTest, TheBoxNamesWhatIsReallyInTheWay)
{
    if (ranWithoutPermissionOverride())
        return;
    struct Case {
        const char* was;
        std::function<void()> vorbereiten;
        const char* box;
    };
    const Case cases[] = {
        {"a folder at the new file's name",
         [] {
             writeFile(kDatei, table({100}, 10));
             ASSERT_TRUE(QDir().mkpath(QStringLiteral("highscores.dat.neu/inhalt")));
         },
         "\u201Ehighscores.dat.neu\u201C neben ihr versperrt der neuen Tabelle den Weg und l\u00E4sst sich nicht "
         "entfernen."},
        {"a folder that cannot be read",
         [] {
             writeFile(kDatei, table({100}, 10));
             ASSERT_EQ(chmod(".", 0311), 0);
         },
         "ihr Ordner darf nicht gelesen werden, und nur einen lesbaren Ordner kann das Spiel sperren, damit kein "
         "anderes Spiel sie zugleich \u00FCberschreibt."},
        {"a link to itself", [] { ASSERT_EQ(symlink(qPrintable(kDatei), qPrintable(kDatei)), 0); },
         "sie ist ein Link, der im Kreis oder \u00FCber zu viele Links f\u00FChrt."},
    };
    const auto weg = qScopeGuard([] { chmod(".", 0755); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.was);
        ASSERT_EQ(chmod(".", 0755), 0);
        for (const QString& name : QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            ASSERT_TRUE(QFileInfo(name).isDir() && !QFileInfo(name).isSymLink() ? QDir(name).removeRecursively()
                                                                                : QFile::remove(name));
        ASSERT_NO_FATAL_FAILURE(c.vorbereiten());
        const Stand tabelle = Stand::of(kDatei);
        const Stand neu = Stand::of(QString::fromLatin1(kHighscoreNeu));

        TFHighscore& h = open();
        h.Eintragen(2, 50);
        RecordingHost host;
        tk::setDialogHost(&host);
        h.BOK->click();
        tk::setDialogHost(nullptr);
        ASSERT_EQ(host.errors.size(), 1u);
        EXPECT_TRUE(host.errors[0].endsWith(QString::fromUtf8(c.box))) << host.errors[0].toStdString();
        ASSERT_EQ(chmod(".", 0755), 0);
        EXPECT_EQ(Stand::of(kDatei), tabelle);
        EXPECT_EQ(Stand::of(QString::fromLatin1(kHighscoreNeu)), neu);
    }
}

// A lock that a signal interrupts again and again is tried a few times, then given up: the game does not spin.
TEST_F(HighscoreDateiTest, ALockInterruptedAgainAndAgainIsGivenUp)
{
    int versuche = 0;
    highscoreEingriffe().fehler = [&](HighscoreSchritt s) {
        if (s != HighscoreSchritt::Sperren)
            return 0;
        return ++versuche <= 1000 ? EINTR : 0; // taken at last by a loop without a bound
    };
    HighscoreFehler warum = HighscoreFehler::Keiner;
    EXPECT_FALSE(HighscoreSperre::nehmen(warum).has_value());
    EXPECT_EQ(warum, HighscoreFehler::KeineSperre);
    EXPECT_GT(versuche, 1) << "an interrupted lock is not tried again";
    EXPECT_LE(versuche, 100);
}

// cachestat(2) (Linux 6.5), for the pages of a file the kernel has not yet written to the disk; its number is
// the same on every architecture, and older C headers lack it.
constexpr long kCachestat = 451;
struct CachestatRange {
    std::uint64_t off;
    std::uint64_t len;
};
struct Cachestat {
    std::uint64_t cache, dirty, writeback, evicted, recentlyEvicted;
};

// How many pages of the file are not yet on the disk (dirty, or being written); nullopt where the kernel cannot say.
std::optional<std::uint64_t> nichtAufDerPlatte(const char* name)
{
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    CachestatRange alles{0, 0};
    Cachestat cs{};
    const long r = ::syscall(kCachestat, fd, &alles, &cs, 0);
    ::close(fd);
    if (r != 0)
        return std::nullopt;
    return cs.dirty + cs.writeback;
}

// Whether cachestat tells here what a flush did: a file written is not on the disk, and is after fsync (a file
// system in memory never is).
bool flushZuSehen()
{
    const char* probe = "probe";
    const int fd = ::open(probe, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const std::string seite(4096, 'p');
    const bool geschrieben = ::write(fd, seite.data(), seite.size()) == static_cast<ssize_t>(seite.size());
    const std::optional<std::uint64_t> davor = nichtAufDerPlatte(probe);
    const bool gesichert = ::fsync(fd) == 0;
    const std::optional<std::uint64_t> danach = nichtAufDerPlatte(probe);
    ::close(fd);
    ::unlink(probe);
    return geschrieben && gesichert && davor.value_or(0) > 0 && danach == std::uint64_t{0};
}

// What replaces the table is on the disk before it does: the new file when it is renamed onto the table, the
// table rewritten in place when its save ends. The kernel's own count of unwritten pages says so.
TEST_F(HighscoreDateiTest, WhatReplacesTheTableIsOnTheDiskFirst)
{
    if (ranWithoutPermissionOverride())
        return;
    if (!flushZuSehen())
        GTEST_SKIP() << "the kernel does not tell here which pages of a file are on the disk (cachestat)";
    writeFile(kDatei, table({100}, 10));
    std::optional<std::uint64_t> vorDemUmbenennen;
    highscoreEingriffe().vorDemErsetzen = [&] { vorDemUmbenennen = nichtAufDerPlatte(kHighscoreNeu); };
    EXPECT_EQ(speichern(table({200}, 10)), HighscoreFehler::Keiner);
    EXPECT_EQ(vorDemUmbenennen, std::uint64_t{0}) << "the new file is renamed onto the table before it is on the disk";

    highscoreEingriffe().vorDemErsetzen = nullptr;
    ASSERT_EQ(chmod(".", 0555), 0);
    const auto weg = qScopeGuard([] { chmod(".", 0755); });
    EXPECT_EQ(speichern(table({300}, 10)), HighscoreFehler::Keiner);
    EXPECT_EQ(readFile(kDatei), table({300}, 10));
    EXPECT_EQ(nichtAufDerPlatte(qPrintable(kDatei)), std::uint64_t{0})
        << "the table rewritten in place is not on the disk";
}

} // namespace
