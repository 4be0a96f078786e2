// Tests of "highscores.dat" on disk: the file functions themselves (owner kept, in place only in a read-only
// folder, create errors, saves cut off and cleaned up, an unreadable table, a change just before the rename)
// and the highscore window's save at OK (never through a link, a slow save of another game waited for,
// games saving at the same moment all kept, a failed save shown).
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/HighscoreCodec.h"
#include "scores/HighscoreDatei.h"
#include "scores/UFHighscore.h"
#include "support/Child.h"
#include "support/Highscores.h"
#include "support/WorkDir.h"
#include "toolkit/Dialogs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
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

    // The name is a regular file of its own, 320 bytes, holding the window's table; its mode is a new file's.
    static void expectOwnFile(const TFHighscore& h)
    {
        struct stat st {};
        ASSERT_EQ(lstat(qPrintable(kDatei), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << "mode " << std::oct << st.st_mode;
        EXPECT_EQ(st.st_size, 320);
        EXPECT_EQ(st.st_mode & 07777, 0666 & ~currentUmask());
        EXPECT_EQ(readFile(kDatei), encodeHighscores(h.Eintraege));
    }

    // Nothing but the table and the lock file is left in the folder (no temporary file).
    void expectNoOtherFiles()
    {
        QStringList left = QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        left.removeAll(kDatei);
        left.removeAll(kSperre);
        EXPECT_TRUE(left.isEmpty()) << left.join(QStringLiteral(", ")).toStdString();
    }
};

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

// A link named like the lock file gives no lock; its target is neither created nor written, and the table
// is still saved.
TEST_F(HighscoreDateiTest, ALinkInThePlaceOfTheLockFileIsNotFollowed)
{
    QTemporaryDir fremd;
    ASSERT_TRUE(fremd.isValid());
    for (const bool targetExists : {true, false}) {
        SCOPED_TRACE(targetExists ? "link to a file" : "dangling link");
        const QString ziel = fremd.filePath(targetExists ? QStringLiteral("datei") : QStringLiteral("fehlt"));
        if (targetExists) {
            writeFile(ziel, "fremde Datei");
            ASSERT_EQ(chmod(qPrintable(ziel), 0600), 0);
        }
        QFile::remove(kSperre);
        QFile::remove(kDatei);
        ASSERT_EQ(symlink(qPrintable(ziel), qPrintable(kSperre)), 0);
        const Stand vorher = Stand::of(ziel);

        TFHighscore& h = open();
        play(h, 2, 30, QStringLiteral("Anna"));
        EXPECT_EQ(Stand::of(ziel), vorher);
        EXPECT_TRUE(QFileInfo(kSperre).isSymLink());
        expectOwnFile(h);
        EXPECT_EQ(gespeichert()[0], (THighscoreEintrag{.Name = "Anna", .Level = 2, .Score = 30}));
    }
}

// A file that is replaced keeps its mode; a link replaced gets a new file's mode (tried above).
TEST_F(HighscoreDateiTest, TheSavedFileKeepsTheModeOfTheFileItReplaces)
{
    writeFile(kDatei, encodeHighscores(tabelle({100})));
    ASSERT_EQ(chmod(qPrintable(kDatei), 0600), 0);
    TFHighscore& h = open();
    play(h, 1, 50, QStringLiteral("Anna"));
    struct stat st {};
    ASSERT_EQ(lstat(qPrintable(kDatei), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(readFile(kDatei), encodeHighscores(h.Eintraege));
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

// A game that cannot get the lock within its wait (another holds it the whole time) saves all the same,
// into the table as the file holds it then.
TEST_F(HighscoreDateiTest, WithoutTheLockTheGameSavesIntoTheTableAsItIsThen)
{
    writeFile(kDatei, encodeHighscores(tabelle({100, 50})));
    TFHighscore& h = open();
    h.Eintragen(3, 70);
    h.E2Name->setText(QStringLiteral("Anna"));
    writeFile(kDatei, encodeHighscores(tabelle({999})));

    const int fd = ::open(qPrintable(kSperre), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    highscoreEingriffe().sperrFrist = std::chrono::milliseconds(200);
    h.BOK->click();
    ::close(fd);

    THighscoreTabelle erwartet = tabelle({999, 70});
    erwartet[1] = {.Name = "Anna", .Level = 3, .Score = 70};
    EXPECT_EQ(gespeichert(), erwartet);
    EXPECT_EQ(h.Eintraege, erwartet);
    EXPECT_FALSE(h.BOK->visible());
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
    QFile::remove(QStringLiteral("sync/los"));
    for (int n = 1; n <= games; ++n)
        QFile::remove(QStringLiteral("sync/bereit.%1").arg(n));
    QDir().rmdir(QStringLiteral("sync"));
    expectNoOtherFiles();
}

INSTANTIATE_TEST_SUITE_P(Games, SavingTogether, ::testing::Values(2, 20), gamesName);

// Runs `body` in a forked child that has dropped to the uid and gid 65534 (a player); its exit status.
int alsSpieler(const std::function<int()>& body)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
            _exit(90);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

uid_t ownerOf(const QString& name)
{
    struct stat st {};
    return lstat(qPrintable(name), &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
}

// Root plays once in a player's folder, then the player: the table stays the player's, and the player's
// later saves are kept. Also where root made the first table of all.
TEST_F(HighscoreDateiTest, RootSavingInAPlayersFolderLeavesTheTableThePlayers)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to play as root and as another user";
    for (const bool tableThere : {true, false}) {
        SCOPED_TRACE(tableThere ? "the player's table there" : "no table yet");
        QFile::remove(kDatei);
        ASSERT_EQ(chown(".", 65534, 65534), 0);
        if (tableThere) {
            ASSERT_EQ(
                alsSpieler([] { return schreibeHighscoreDatei(table({50}, 10)) == HighscoreFehler::Keiner ? 0 : 1; }),
                0);
            ASSERT_EQ(ownerOf(kDatei), 65534u);
        }
        EXPECT_EQ(schreibeHighscoreDatei(table({100}, 10)), HighscoreFehler::Keiner); // root
        EXPECT_EQ(ownerOf(kDatei), 65534u) << "root's save took the table from the player";
        EXPECT_EQ(
            alsSpieler([] { return schreibeHighscoreDatei(table({200}, 10)) == HighscoreFehler::Keiner ? 0 : 1; }), 0)
            << "the player's save was refused";
        EXPECT_EQ(readFile(kDatei), table({200}, 10));
        EXPECT_EQ(ownerOf(kDatei), 65534u);
    }
}

// A save without the lock that another game's save overtakes just before the rename: the other table is
// read again and the bytes made anew from it, so both results stay.
TEST_F(HighscoreDateiTest, AChangeJustBeforeTheRenameIsMergedAgain)
{
    writeFile(kDatei, table({100}, 10));
    bool einmal = false;
    highscoreEingriffe().vorDemUmbenennen = [&] {
        if (!std::exchange(einmal, true))
            writeFile(kDatei, table({100, 90}, 10)); // the other game's save
    };
    int aufrufe = 0;
    const HighscoreFehler fehler = schreibeHighscoreDatei([&](const HighscoreInhalt& jetzt) {
        ++aufrufe;
        EXPECT_EQ(jetzt.art, HighscoreInhalt::Art::Tabelle);
        return jetzt.bytes.left(32 * 9) + record("Neu", 7, 80); // this game's result at the bottom
    });
    EXPECT_EQ(fehler, HighscoreFehler::Keiner);
    EXPECT_EQ(aufrufe, 2);
    EXPECT_EQ(readFile(kDatei), table({100, 90}, 9) + record("Neu", 7, 80));
    expectNoOtherFiles();
}

// One game's save holds the lock for 3 s (a slow disk: longer than the old 2 s wait) and replaces the file
// with the table it read before; a second game pressing OK meanwhile waits for it, the window's caption says
// so and its events run on, and then enters its result into that table: both kept.
TEST_F(HighscoreDateiTest, ASlowSaveOfAnotherGameIsWaitedFor)
{
    writeFile(kDatei, table({100}, 10));
    TFHighscore& h = open();
    h.Eintragen(2, 50);
    h.E2Name->setText(QStringLiteral("Berta"));

    const int sperre = ::open(qPrintable(kSperre), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(sperre, 0);
    ASSERT_EQ(flock(sperre, LOCK_EX | LOCK_NB), 0);
    const QByteArray annasTabelle = table({100, 90}, 10); // read and merged before Berta pressed OK
    QString caption;
    QTimer::singleShot(3000, [&] {
        caption = h.windowTitle();
        writeFile(kDatei, annasTabelle);
        ::close(sperre);
    });
    h.BOK->click();

    EXPECT_TRUE(caption.contains(QStringLiteral("warte"))) << caption.toStdString();
    EXPECT_EQ(h.windowTitle(), QStringLiteral("Highscores"));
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
    const int sperre = ::open(qPrintable(kSperre), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(sperre, 0);
    ASSERT_EQ(flock(sperre, LOCK_EX | LOCK_NB), 0);
    // As the game window's close does: every event loop ends (this process's loops stay ended).
    QTimer::singleShot(100, [] { QCoreApplication::exit(0); });
    h.BOK->click();
    EXPECT_EQ(readFile(kDatei), table({100}, 10));
    ::close(sperre);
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
    EXPECT_EQ(schreibeHighscoreDatei(table({100}, 10)), HighscoreFehler::OrdnerGesperrt);
    EXPECT_EQ(readFile(QStringLiteral("anders")), anders);
}

// Every error making the new file, other than a folder that takes none, fails the save and leaves the old
// file whole, in its place (never rewritten in place) and with no file left beside it.
TEST_F(HighscoreDateiTest, AnErrorMakingTheNewFileFailsTheSaveAndKeepsTheOldFile)
{
    struct Case {
        int error;
        HighscoreFehler fehler;
    };
    const Case cases[] = {
        {ENOSPC, HighscoreFehler::KeinPlatz},      {EDQUOT, HighscoreFehler::KeinPlatz},
        {EACCES, HighscoreFehler::NichtErlaubt},   {EIO, HighscoreFehler::Schreibfehler},
        {EMFILE, HighscoreFehler::ZuVieleDateien}, {EEXIST, HighscoreFehler::Schreibfehler},
    };
    const QByteArray alt = table({100, 90}, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(strerror(c.error));
        writeFile(kDatei, alt);
        struct stat vorher {};
        ASSERT_EQ(lstat(qPrintable(kDatei), &vorher), 0);
        highscoreEingriffe().anlegen = [&] { return c.error; };
        EXPECT_EQ(schreibeHighscoreDatei(table({500}, 10)), c.fehler);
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
        EXPECT_EQ(schreibeHighscoreDatei(table({500}, 10)), HighscoreFehler::KeinPlatz);
        EXPECT_EQ(readFile(kDatei), alt);
        QStringList left = QDir().entryList(QDir::Files);
        EXPECT_TRUE(left.filter(QStringLiteral("highscores.dat.")).isEmpty()) << left.join(',').toStdString();
    }
}

// Saves cut off by a kill leave their temporary file; the next save removes those whose process is gone or
// that are older than a minute, and keeps a young one of a live process (a save under way).
TEST_F(HighscoreDateiTest, TheNextSaveRemovesTheFilesOfSavesCutOff)
{
    writeFile(kDatei, table({100}, 10));
    for (int i = 0; i < 3; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            highscoreEingriffe().vorDemUmbenennen = [] { raise(SIGKILL); };
            schreibeHighscoreDatei(table({500}, 10));
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    // Each killed save removed the file of the one before it: only the last is left.
    ASSERT_EQ(QDir().entryList({QStringLiteral("highscores.dat.*")}, QDir::Files).size(), 1);
    EXPECT_EQ(readFile(kDatei), table({100}, 10));

    // The old names of cut-off saves, and files of this live process, one young and one two minutes old.
    const QString lebendJung = QStringLiteral("highscores.dat.%1.jung").arg(getpid());
    const QString lebendAlt = QStringLiteral("highscores.dat.%1.alt").arg(getpid());
    writeFile(QStringLiteral("highscores.dat.999999999.0"), "x");
    writeFile(lebendJung, "x");
    writeFile(lebendAlt, "x");
    const timespec zweiMinutenAlt[2] = {{time(nullptr) - 120, 0}, {time(nullptr) - 120, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, qPrintable(lebendAlt), zweiMinutenAlt, 0), 0);
    writeFile(QStringLiteral("highscores.dat.bak"), "the player's own"); // not of the pattern

    EXPECT_EQ(schreibeHighscoreDatei(table({200}, 10)), HighscoreFehler::Keiner);
    EXPECT_EQ(readFile(kDatei), table({200}, 10));
    EXPECT_EQ(QDir().entryList({QStringLiteral("highscores.dat.*")}, QDir::Files),
              (QStringList{lebendJung, QStringLiteral("highscores.dat.bak")}));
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
    EXPECT_EQ(schreibeHighscoreDatei(table({500}, 10)), HighscoreFehler::LesenVerboten);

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

// A failed save is said: an error box names the file and the reason; the name field and OK stay, and OK
// pressed again once the cause is gone saves the result.
TEST_F(HighscoreDateiTest, AFailedSaveIsShownAndCanBeTriedAgain)
{
    writeFile(kDatei, table({100}, 10));
    TFHighscore& h = open();
    h.Eintragen(2, 50);
    h.E2Name->setText(QStringLiteral("Anna"));
    RecordingHost host;
    tk::setDialogHost(&host);
    highscoreEingriffe().anlegen = [] { return ENOSPC; };
    h.BOK->click();
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], QStringLiteral("Die Highscore-Datei \u201E%1\u201C konnte nicht gespeichert werden: "
                                             "auf dem Datentr\u00E4ger ist kein Platz mehr.")
                                  .arg(work.file(kDatei)));
    EXPECT_TRUE(h.E2Name->visible());
    EXPECT_TRUE(h.BOK->visible());
    EXPECT_EQ(readFile(kDatei), table({100}, 10));

    highscoreEingriffe().anlegen = nullptr;
    h.BOK->click();
    tk::setDialogHost(nullptr);
    EXPECT_EQ(host.errors.size(), 1u);
    EXPECT_FALSE(h.E2Name->visible());
    EXPECT_FALSE(h.BOK->visible());
    EXPECT_EQ(readFile(kDatei), table({100}) + record("Anna", 2, 50) + QByteArray(defaultRecord()).repeated(8));
}

} // namespace
