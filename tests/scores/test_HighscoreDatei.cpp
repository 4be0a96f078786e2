// Tests of "highscores.dat" on disk as the highscore window saves it at OK: never written through a link,
// a result saved meanwhile by another game kept, games saving at the same moment all kept, the lock file.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/HighscoreCodec.h"
#include "scores/UFHighscore.h"
#include "support/Child.h"
#include "support/WorkDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

// Entries printed readably in failures.
static void PrintTo(const THighscoreEintrag& e, std::ostream* out)
{
    *out << '{' << e.Name << ", " << e.Level << ", " << e.Score << '}';
}

namespace {

// The test's own copies of the names, as its oracle.
const QString kDatei = QStringLiteral("highscores.dat");
const QString kSperre = QStringLiteral("highscores.lock");
const std::string kLeer = "- - - - -";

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

class HighscoreDateiTest : public ::testing::Test {
protected:
    HighscoreDateiTest() : work(false) {}

    TFHighscore& open()
    {
        windows.push_back(std::make_unique<TFHighscore>(&owner));
        return *windows.back();
    }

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

    WorkDir work;
    QWidget owner;
    std::vector<std::unique_ptr<TFHighscore>> windows;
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
    h.BOKClick(&h.BOK->widget());
    THighscoreTabelle erwartet = leer();
    erwartet[0] = {.Name = "Anna", .Level = 2, .Score = 40};
    EXPECT_EQ(gespeichert(), erwartet);
    EXPECT_EQ(h.Eintraege, erwartet);
}

// A game that cannot get the lock within its short wait (another holds it the whole time) saves its own
// table as before, without reading the file again.
TEST_F(HighscoreDateiTest, WithoutTheLockTheGameSavesItsOwnTable)
{
    writeFile(kDatei, encodeHighscores(tabelle({100, 50})));
    TFHighscore& h = open();
    h.Eintragen(3, 70);
    h.E2Name->setText(QStringLiteral("Anna"));
    writeFile(kDatei, encodeHighscores(tabelle({999})));

    const int fd = ::open(qPrintable(kSperre), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    h.BOK->click();
    const qint64 waited = QDateTime::currentMSecsSinceEpoch() - start;
    ::close(fd);

    EXPECT_GE(waited, 1000) << "it did not wait for the lock";
    THighscoreTabelle erwartet = tabelle({100, 70, 50});
    erwartet[1] = {.Name = "Anna", .Level = 3, .Score = 70};
    erwartet[2] = {.Name = "N2", .Level = 2, .Score = 50};
    EXPECT_EQ(gespeichert(), erwartet);
    EXPECT_EQ(h.Eintraege, erwartet);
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

} // namespace
