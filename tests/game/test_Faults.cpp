// What can go wrong on a player's machine, tried on the real game: every picture file missing, empty,
// garbage or cut in half in turn, or a size bomb; a picture failing at a later level or at the next car;
// a park or a turn whose picture fails; a read-only working directory (with a writable table, a read-only
// one, a link); "highscores.dat" being a directory. Each is reported once (a picture once per level) or not
// at all, as the game's rules say; nothing crashes, nothing is lost, and no level is done without its parks.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Player.h"
#include "support/Bitmaps.h"
#include "support/Child.h"
#include "support/Memory.h"
#include "support/WorkDir.h"

#include "lot/ULevelGen.h"
#include "movers/UAutomotion.h"
#include "movers/UHarryMotion.h"
#include "movers/UPlayermotion.h"
#include "random/Random.h"
#include "scores/HighscoreCodec.h"
#include "scores/UFHighscore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kDatei = QStringLiteral("highscores.dat");

// Every picture file the game opens by name, written out on purpose: the oracle the build and the game are
// checked against, not the game's own list.
std::vector<QString> pictureFiles()
{
    std::vector<QString> files{QStringLiteral("GameOver.bmp"), QStringLiteral("Autos und Figuren/L_audi.bmp")};
    for (const char* row : {"O", "U", "R"})
        for (const char* model : {"audi", "bertone_bella", "ferrari", "mazda_rx7", "mercedes_a-class", "vw_beetle"})
            files.push_back(
                QStringLiteral("Autos und Figuren/%1_%2.bmp").arg(QLatin1String(row), QLatin1String(model)));
    return files;
}

enum class Damage { Missing, Empty, Garbage, CutInHalf };

const char* damageName(Damage d)
{
    switch (d) {
    case Damage::Missing: return "Missing";
    case Damage::Empty: return "Empty";
    case Damage::Garbage: return "Garbage";
    case Damage::CutInHalf: return "CutInHalf";
    }
    return "?";
}

void damage(const QString& file, Damage how)
{
    QFile f(file);
    if (how == Damage::Missing) {
        ASSERT_TRUE(f.remove());
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    switch (how) {
    case Damage::Empty: bytes.clear(); break;
    case Damage::CutInHalf: bytes.truncate(bytes.size() / 2); break;
    default: {
        std::mt19937 rng(static_cast<std::uint32_t>(bytes.size()));
        for (char& b : bytes)
            b = static_cast<char>(rng() & 0xFF);
        break;
    }
    }
    ASSERT_TRUE(f.resize(0));
    ASSERT_TRUE(f.seek(0));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A seed whose first level puts this car picture on the lot, so that the set-up loads it. The player's car
// pictures and the game-over picture are loaded by every game played to its end.
std::uint32_t seedLoading(const QString& file)
{
    static std::map<QString, std::uint32_t> found;
    if (const auto it = found.find(file); it != found.end())
        return it->second;
    WorkDir dir;
    AnsweringHost host;
    for (std::uint32_t seed = 1; seed < 500; ++seed) {
        const rng::ScopedSeedPin pin(seed);
        TFSpiel spiel;
        for (int k = kFirstSlot; k <= kLastSlot; ++k)
            if (LevelGen->Frei(k) == 0 && LevelGen->Dateiname(k) == file)
                return found[file] = seed;
    }
    return found[file] = 1;
}

// Plays one game through everything that loads a picture: the car turned to all four headings, parked,
// the driver walked into Harry, the game over; then goes on pressing keys and ticking.
void playEverything(TFSpiel& spiel, AnsweringHost& host)
{
    press(spiel, kLeft, 4);
    press(spiel, kRight, 4);
    driveToFreeSlot(spiel);
    if (spiel.Bereit() && !spiel.Im_Auto)
        Playermotion->Aussteigen(HarryMotion->GetX(), HarryMotion->GetY());
    for (int t = 0; t < 20000 && host.modals == 0 && spiel.Bereit(); ++t)
        tick(spiel, 1);
    press(spiel, kLeft, 4);
    press(spiel, kUp, 4);
    for (int t = 0; t < 100 && spiel.Timer1.interval() != 0; ++t)
        tick(spiel, 1);
}

struct Broken {
    QString file;
    Damage how;
};

void PrintTo(const Broken& b, std::ostream* out) { *out << b.file.toStdString() << ", " << damageName(b.how); }

std::vector<Broken> everyFileEveryDamage()
{
    std::vector<Broken> cases;
    for (const QString& file : pictureFiles())
        for (Damage how : {Damage::Missing, Damage::Empty, Damage::Garbage, Damage::CutInHalf})
            cases.push_back({file, how});
    return cases;
}

class BrokenPicture : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenPicture, IsReportedOnceByNameAndNothingElseGoesWrong)
{
    const auto& [file, how] = GetParam();
    const std::uint32_t seed = seedLoading(file);
    WorkDir dir;
    damage(file, how);
    AnsweringHost host;
    host.duringModal = [](tk::Window&) {
        if (Highscore->Neuer_Platz == 1) {
            Highscore->E1Name->setText(QStringLiteral("Anna"));
            Highscore->BOK->click();
        }
    };
    const rng::ScopedSeedPin pin(seed);
    {
        TFSpiel spiel;
        showGame(spiel);
        playEverything(spiel, host);
    }

    QStringList all(host.errors.begin(), host.errors.end());
    ASSERT_EQ(host.errors.size(), 1u) << all.join(QStringLiteral(" | ")).toStdString();
    const std::string error = host.errors[0].toStdString();
    EXPECT_NE(error.find(QFileInfo(file).fileName().toStdString()), std::string::npos) << error;
    EXPECT_NE(error.find(how == Damage::Missing ? "sie fehlt" : "keine lesbare Bitmap"), std::string::npos) << error;
    if (file == QStringLiteral("GameOver.bmp")) {
        // Without its picture the game still ends properly: the result is entered and saved.
        EXPECT_EQ(host.modals, 1);
        QFile saved(kDatei);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        THighscoreTabelle tabelle{};
        decodeHighscores(saved.readAll(), tabelle);
        EXPECT_EQ(tabelle[0], (THighscoreEintrag{.Name = "Anna", .Level = 1, .Score = 10}));
    }
}

std::string caseName(const ::testing::TestParamInfo<Broken>& info)
{
    std::string name = QFileInfo(info.param.file).completeBaseName().toStdString();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name + "_" + damageName(info.param.how);
}

INSTANTIATE_TEST_SUITE_P(EveryFile, BrokenPicture, ::testing::ValuesIn(everyFileEveryDamage()), caseName);

TEST(PictureFiles, EveryFileOfTheGameIsTriedBroken)
{
    WorkDir dir;
    QStringList onDisk = QDir(QStringLiteral("Autos und Figuren")).entryList(QDir::Files);
    for (QString& f : onDisk)
        f.prepend(QStringLiteral("Autos und Figuren/"));
    onDisk += QDir().entryList(QDir::Files);
    QStringList listed;
    for (const QString& f : pictureFiles())
        listed << f;
    onDisk.sort();
    listed.sort();
    EXPECT_EQ(onDisk, listed);
}

// Makes the working folder read-only. Its WorkDir gives it its rights back when it goes, also after an
// assertion ended the test early.
void makeFolderReadOnly()
{
    ASSERT_EQ(chmod(".", 0555), 0);
    ASSERT_FALSE(QFile(QStringLiteral("probe")).open(QIODevice::WriteOnly)) << "the folder is writable";
}

QStringList folderEntries() { return QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

// Plays a game to its end with one parked car (10 points), types "Neu" into the name field and presses OK.
void playAndSave(AnsweringHost& host, TFSpiel& spiel)
{
    host.duringModal = [](tk::Window&) {
        Highscore->E1Name->setText(QStringLiteral("Neu"));
        Highscore->BOK->click();
    };
    ASSERT_TRUE(driveToFreeSlot(spiel));
    Playermotion->Aussteigen(HarryMotion->GetX(), HarryMotion->GetY());
    tick(spiel, 1);
    ASSERT_EQ(host.modals, 1);
}

const QByteArray kAlt = encodeHighscores({THighscoreEintrag{.Name = "Alt", .Level = 1, .Score = 5}});

// A read-only folder whose "highscores.dat" the player may write: no new file can be made beside it, so the
// file is rewritten in place: exactly 320 bytes (a shorter file grows, a longer one is cut), the new result
// first, the old table below it, no other file made.
TEST(ReadOnlyFolder, AWritableFileIsRewrittenInPlace)
{
    if (ranWithoutPermissionOverride())
        return;
    for (const qsizetype size : {qsizetype{32}, qsizetype{100}, qsizetype{352}}) {
        SCOPED_TRACE(testing::Message() << "a file of " << size << " bytes");
        WorkDir dir;
        const QByteArray old =
            kAlt.left(std::min(size, kAlt.size())) + QByteArray(std::max<qsizetype>(size - kAlt.size(), 0), 'x');
        writeFile(kDatei, old);
        struct stat before {};
        ASSERT_EQ(lstat(qPrintable(kDatei), &before), 0);
        ASSERT_NO_FATAL_FAILURE(makeFolderReadOnly());
        const QStringList entries = folderEntries();

        AnsweringHost host;
        const rng::ScopedSeedPin pin(1234);
        TFSpiel spiel;
        showGame(spiel);
        playAndSave(host, spiel);
        EXPECT_TRUE(host.errors.empty());

        // The old table one rank down, the new result above it.
        THighscoreTabelle expected = leereTabelle();
        decodeHighscores(old, expected);
        std::copy_backward(expected.begin(), expected.end() - 1, expected.end());
        expected[0] = {.Name = "Neu", .Level = 1, .Score = 10};
        EXPECT_EQ(readFile(kDatei), encodeHighscores(expected));
        EXPECT_EQ(Highscore->Eintraege, expected);
        struct stat after {};
        ASSERT_EQ(lstat(qPrintable(kDatei), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "not written in place";
        EXPECT_EQ(folderEntries(), entries);
    }
}

enum class Blocked { ReadOnlyFolderAndFile, ReadOnlyFolderWithALink, DirectoryInTheWay };

void PrintTo(Blocked b, std::ostream* out)
{
    switch (b) {
    case Blocked::ReadOnlyFolderAndFile: *out << "read-only folder and file"; break;
    case Blocked::ReadOnlyFolderWithALink: *out << "read-only folder, the name a link to a writable file"; break;
    case Blocked::DirectoryInTheWay: *out << "directory in the way"; break;
    }
}

class BlockedSave : public ::testing::TestWithParam<Blocked> {};

std::string blockedName(const ::testing::TestParamInfo<Blocked>& param)
{
    switch (param.param) {
    case Blocked::ReadOnlyFolderAndFile: return "ReadOnlyFolderAndFile";
    case Blocked::ReadOnlyFolderWithALink: return "ReadOnlyFolderWithALink";
    case Blocked::DirectoryInTheWay: return "DirectoryInTheWay";
    }
    return "?";
}

// The save fails and one error box says so, naming the file; the old table stays as it was (and what a link
// leads to is not written either), the player's entry stays in the window, and the game goes on.
TEST_P(BlockedSave, FailsVisiblyKeepsTheOldTableAndTheGameGoesOn)
{
    const bool readOnly = GetParam() != Blocked::DirectoryInTheWay;
    if (readOnly && ranWithoutPermissionOverride())
        return;

    WorkDir dir;
    const QString elsewhere = QStringLiteral("anderswo/fremd.dat");
    switch (GetParam()) {
    case Blocked::ReadOnlyFolderAndFile:
        writeFile(kDatei, kAlt);
        ASSERT_EQ(chmod(qPrintable(kDatei), 0444), 0);
        break;
    case Blocked::ReadOnlyFolderWithALink:
        ASSERT_TRUE(QDir().mkdir(QStringLiteral("anderswo")));
        {
            QFile file(elsewhere);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(kAlt), kAlt.size());
        }
        ASSERT_EQ(symlink(qPrintable(elsewhere), qPrintable(kDatei)), 0);
        break;
    case Blocked::DirectoryInTheWay: ASSERT_TRUE(QDir().mkpath(kDatei + QStringLiteral("/inhalt"))); break;
    }
    if (readOnly) {
        ASSERT_NO_FATAL_FAILURE(makeFolderReadOnly());
    }
    const QStringList before = folderEntries();

    AnsweringHost host;
    const rng::ScopedSeedPin pin(1234);
    TFSpiel spiel;
    showGame(spiel);
    playAndSave(host, spiel);
    EXPECT_EQ(Highscore->Eintraege[0], (THighscoreEintrag{.Name = "Neu", .Level = 1, .Score = 10}));
    EXPECT_EQ(Highscore->L1Name->text(), QStringLiteral("Neu"));
    press(spiel, kUp, 10); // the game over leaves the keys working
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_TRUE(host.errors[0].startsWith(
        QStringLiteral("Die Highscore-Datei \u201E%1\u201C konnte nicht gespeichert werden: ").arg(dir.file(kDatei))))
        << host.errors[0].toStdString();

    EXPECT_EQ(folderEntries(), before) << "a file was made or left";
    switch (GetParam()) {
    case Blocked::ReadOnlyFolderAndFile: EXPECT_EQ(readFile(kDatei), kAlt); break;
    case Blocked::ReadOnlyFolderWithALink:
        EXPECT_TRUE(QFileInfo(kDatei).isSymLink());
        EXPECT_EQ(readFile(elsewhere), kAlt);
        break;
    case Blocked::DirectoryInTheWay:
        EXPECT_TRUE(QFileInfo(kDatei).isDir());
        EXPECT_TRUE(QFileInfo(kDatei + QStringLiteral("/inhalt")).isDir());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Blocked, BlockedSave,
                         ::testing::Values(Blocked::ReadOnlyFolderAndFile, Blocked::ReadOnlyFolderWithALink,
                                           Blocked::DirectoryInTheWay),
                         blockedName);

void replaceWith(const QString& file, const QByteArray& content)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(content), content.size());
}

// Every picture file of the game replaced by a small file whose header promises 5,600 x 5,600 pixels: each
// kind is refused as too large, and the game's peak memory grows by far less than one such picture.
TEST(PictureBomb, IsRefusedAsTooLargeWithoutALargeAllocation)
{
    if (childRole().isEmpty()) {
        // The peak memory of a fresh process, so that earlier tests do not count.
        const ChildRun run = runThisTestInChild(QStringLiteral("bomb"));
        EXPECT_TRUE(run.passed()) << run.output.toStdString();
        return;
    }
    const BitmapShape kinds[] = {
        {5600, 5600, 24, Packing::None},     {5600, 5600, 8, Packing::Rle8},
        {5600, 5600, 4, Packing::Rle4},      {5600, 5600, 32, Packing::BitFields},
        {5600, 5600, 24, Packing::None, 12}, {5600, 5600, 24, Packing::None, 40, true},
    };
    const long before = residentKb();
    for (const BitmapShape& kind : kinds) {
        WorkDir dir;
        for (const QString& file : pictureFiles())
            replaceWith(file, makeBomb(kind));
        AnsweringHost host;
        const rng::ScopedSeedPin pin(7);
        {
            TFSpiel spiel;
            showGame(spiel);
            tick(spiel, 200);
            press(spiel, kLeft, 4);
            press(spiel, kUp, 4);
        }
        EXPECT_FALSE(host.errors.empty()) << kind.bits;
        for (const QString& error : host.errors)
            EXPECT_NE(error.indexOf(QStringLiteral("sie ist zu groß")), -1) << error.toStdString();
    }
    rusage usage{};
    ASSERT_EQ(getrusage(RUSAGE_SELF, &usage), 0);
    EXPECT_LT(usage.ru_maxrss - before, 100 * 1024) << "peak " << usage.ru_maxrss << " kB from " << before << " kB";
}

// Answers the highscore window with a name and keeps what the table file holds afterwards.
struct PlayedToTheEnd {
    AnsweringHost host;
    PlayedToTheEnd()
    {
        host.duringModal = [](tk::Window&) {
            Highscore->E1Name->setText(QStringLiteral("Anna"));
            Highscore->BOK->click();
        };
    }
    THighscoreTabelle saved() const
    {
        THighscoreTabelle tabelle{};
        QFile file(kDatei);
        if (file.open(QIODevice::ReadOnly))
            decodeHighscores(file.readAll(), tabelle);
        return tabelle;
    }
};

void tickToTheEnd(TFSpiel& spiel, const AnsweringHost& host)
{
    for (int t = 0; t < 20000 && host.modals == 0; ++t)
        tick(spiel, 1);
}

int freeSlots(const TFSpiel& spiel)
{
    int free = 0;
    for (int k = kFirstSlot; k <= kLastSlot; ++k)
        free += spiel.Image.slot(k).visible() ? 0 : 1;
    return free;
}

// What fails at a level set-up: the player's car picture, or the lot's pictures.
enum class Failing { CarPicture, LotPicture };

struct SetUpFault {
    Failing what;
    int level; // the first level whose set-up fails
};

void PrintTo(const SetUpFault& f, std::ostream* out)
{
    *out << (f.what == Failing::CarPicture ? "car picture" : "lot picture") << " at level " << f.level;
}

// The files taken away before each set-up from the failing level on. The car's "R_audi.bmp" is put back
// once the level's first key was pressed: without it the car could never face right again, and the player
// could not reach every slot. The middle row's pictures other than the audi (which the player's car uses)
// stay away: every lot loads at least one of them.
QStringList failingFiles(Failing what)
{
    if (what == Failing::CarPicture)
        return {QStringLiteral("Autos und Figuren/R_audi.bmp")};
    QStringList files;
    for (const char* model : {"bertone_bella", "ferrari", "mazda_rx7", "mercedes_a-class", "vw_beetle"})
        files << QStringLiteral("Autos und Figuren/U_%1.bmp").arg(QLatin1String(model));
    return files;
}

class FailedSetUp : public ::testing::TestWithParam<SetUpFault> {};

// A picture that fails at a level set-up leaves a level that is played like any other: the car stands at
// the start, shown, and the next key drives it; the lot has at least as many free slots as the level has
// cars; the level is done only when every one of its cars is parked; and the error is reported at each
// level whose set-up fails, also when the same file failed at the level before. Played through three
// levels and to the game's end at the fourth.
TEST_P(FailedSetUp, NoLevelIsDoneWithoutAParkAndEachLevelReportsItsError)
{
    const auto [what, level] = GetParam();
    WorkDir dir;
    PlayedToTheEnd play;
    const QStringList files = failingFiles(what);
    std::vector<QByteArray> contents;
    for (const QString& file : files)
        contents.push_back(readFile(file));
    bool broken = false;
    const auto breakFiles = [&] {
        if (broken)
            return;
        for (const QString& file : files)
            ASSERT_TRUE(QFile::remove(file));
        broken = true;
    };
    const auto mendFiles = [&] {
        for (qsizetype i = 0; i < files.size(); ++i)
            writeFile(files[i], contents[static_cast<std::size_t>(i)]);
        broken = false;
    };

    const rng::ScopedSeedPin pin(1234);
    if (level == 1)
        breakFiles();
    TFSpiel spiel;
    // Each set-up's box stands over the shown window, and the level's ticks wait for it.
    play.host.duringError = [&] {
        EXPECT_TRUE(spiel.isVisible());
        EXPECT_FALSE(spiel.Timer1.running());
    };
    showGame(spiel);
    play.host.duringInformation = [&] {
        // Every car of the level parked: 10 points each since the level began.
        EXPECT_EQ(Punkte->GetStand() - spiel.Punktestand, 10 * (spiel.Autos_pro_Level - 1));
    };
    std::size_t errors = 0;
    for (int lv = 1; lv <= 4; ++lv) {
        SCOPED_TRACE(testing::Message() << "level " << lv);
        ASSERT_EQ(spiel.Level, lv);
        if (lv >= level) {
            ASSERT_EQ(play.host.errors.size(), ++errors);
            const QString& error = play.host.errors.back();
            EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const QString& f) {
                return error.contains(QFileInfo(f).fileName());
            })) << error.toStdString();
            EXPECT_NE(error.indexOf(QStringLiteral("sie fehlt")), -1) << error.toStdString();
        }
        EXPECT_EQ(play.host.errors.size(), errors);
        EXPECT_EQ(play.host.informations.size(), static_cast<std::size_t>(lv - 1));
        ASSERT_TRUE(spiel.Bereit());
        EXPECT_EQ(spiel.Timer1.interval(), 5);
        EXPECT_EQ(spiel.Autos_offen, lv);
        EXPECT_TRUE(spiel.Im_Auto);
        EXPECT_TRUE(spiel.IAuto->visible());
        EXPECT_TRUE(spiel.IAuto->hasPicture());
        EXPECT_EQ(spiel.IAuto->geometry().topLeft(), QPoint(12, 418));
        EXPECT_GE(freeSlots(spiel), lv);
        if (lv >= level) {
            press(spiel, kUp); // the key after the error box drives the car
            EXPECT_EQ(spiel.IAuto->geometry().topLeft(), QPoint(17, 418));
            EXPECT_TRUE(spiel.Im_Auto);
            EXPECT_EQ(spiel.Autos_offen, lv);
            EXPECT_EQ(play.host.informations.size(), static_cast<std::size_t>(lv - 1));
            if (what == Failing::CarPicture)
                mendFiles();
        }
        if (lv == 4)
            break;
        for (int car = lv; car >= 1; --car) {
            SCOPED_TRACE(testing::Message() << car << " cars to go");
            ASSERT_TRUE(driveToFreeSlot(spiel));
            ASSERT_FALSE(spiel.Im_Auto);
            if (car == 1 && lv + 1 >= level)
                breakFiles();
            ASSERT_TRUE(walkToExit(spiel));
            if (car > 1) {
                EXPECT_EQ(spiel.Autos_offen, car - 1);
                EXPECT_TRUE(spiel.Im_Auto);
                EXPECT_GE(freeSlots(spiel), car - 1);
            }
        }
    }
    ASSERT_EQ(play.host.informations.size(), 3u);
    EXPECT_EQ(spiel.Punktestand, Punkte->GetStand());
    // Six cars parked; no tick ran, so each level's bonus is the full three minutes.
    EXPECT_EQ(spiel.Punktestand, 6 * 10 + 3 * 180);

    tickToTheEnd(spiel, play.host);
    ASSERT_EQ(play.host.modals, 1);
    EXPECT_EQ(play.saved()[0], (THighscoreEintrag{.Name = "Anna", .Level = 4, .Score = spiel.Punktestand}));
    EXPECT_EQ(play.host.errors.size(), errors);
}

std::string faultName(const ::testing::TestParamInfo<SetUpFault>& param)
{
    return std::string(param.param.what == Failing::CarPicture ? "CarPicture" : "LotPicture") + "AtLevel"
           + std::to_string(param.param.level);
}

INSTANTIATE_TEST_SUITE_P(CarAndLot, FailedSetUp,
                         ::testing::Values(SetUpFault{Failing::CarPicture, 1}, SetUpFault{Failing::CarPicture, 2},
                                           SetUpFault{Failing::LotPicture, 1}, SetUpFault{Failing::LotPicture, 2}),
                         faultName);

// The second car of level 2 fails to load its picture: the car stands at the start, shown with the picture
// it had when it was parked, the keys drive it (the level is not done), the ticks go on, and the game ends
// with its result entered.
TEST(FailedLoad, AtTheNextCarTheGamePlaysOnToItsEnd)
{
    WorkDir dir;
    PlayedToTheEnd play;
    const rng::ScopedSeedPin pin(1234);
    TFSpiel spiel;
    showGame(spiel);
    ASSERT_TRUE(driveToFreeSlot(spiel));
    ASSERT_TRUE(walkToExit(spiel));
    ASSERT_EQ(spiel.Level, 2);
    ASSERT_TRUE(driveToFreeSlot(spiel));
    const QImage parked = spiel.IAuto->picture();
    ASSERT_TRUE(QFile::remove(QStringLiteral("Autos und Figuren/R_audi.bmp")));
    ASSERT_TRUE(walkToExit(spiel));

    ASSERT_EQ(play.host.errors.size(), 1u);
    EXPECT_NE(play.host.errors[0].indexOf(QStringLiteral("R_audi.bmp")), -1) << play.host.errors[0].toStdString();
    EXPECT_EQ(spiel.Timer1.interval(), 5);
    EXPECT_TRUE(spiel.Im_Auto);
    EXPECT_EQ(spiel.Autos_offen, 1);
    EXPECT_TRUE(spiel.IAuto->visible());
    EXPECT_EQ(spiel.IAuto->picture(), parked);
    EXPECT_EQ(spiel.IAuto->geometry().topLeft(), QPoint(12, 418));
    EXPECT_EQ(Automotion->GetX(), 12);
    press(spiel, kUp, 2);
    EXPECT_EQ(Automotion->GetX(), 22);
    EXPECT_EQ(spiel.IAuto->geometry().topLeft(), QPoint(22, 418));
    EXPECT_EQ(play.host.informations.size(), 1u);

    const QString score = spiel.LPunkte->text();
    tickToTheEnd(spiel, play.host);
    ASSERT_EQ(play.host.modals, 1);
    EXPECT_EQ(play.saved()[0], (THighscoreEintrag{.Name = "Anna", .Level = 2, .Score = score.toInt()}));
    EXPECT_EQ(score.toInt(), spiel.Punktestand + 10);
    EXPECT_EQ(play.host.errors.size(), 1u);
}

// The parked car's picture fails when the car drives into a free slot: no park is counted, the slot stays
// free, the car stays where it was, shown, and the driver in it. Once the file is back, the same key parks.
TEST(FailedLoad, AParkWhosePictureFailsIsNotCounted)
{
    WorkDir dir;
    AnsweringHost host;
    const rng::ScopedSeedPin pin(1234);
    TFSpiel spiel;
    showGame(spiel);
    std::vector<int> keys = keysToFreeSlot(spiel);
    ASSERT_FALSE(keys.empty());
    ASSERT_EQ(keys.back(), kUp);
    keys.pop_back();
    pressAll(spiel, keys);
    ASSERT_TRUE(spiel.Im_Auto);

    int slot = 0;
    for (int k = kFirstSlot; k <= kLastSlot; ++k)
        if (!spiel.Image.slot(k).visible())
            slot = k;
    // The row's audi, from the slot number alone: top row 2..15 up, middle row 16..25 down, else right.
    const QString file = QStringLiteral("Autos und Figuren/%1_audi.bmp")
                             .arg(QLatin1Char(slot <= 15   ? 'O'
                                              : slot <= 25 ? 'U'
                                                           : 'R'));
    const QByteArray content = readFile(file);
    ASSERT_TRUE(QFile::remove(file));
    const QPoint place = spiel.IAuto->geometry().topLeft();

    press(spiel, kUp);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].indexOf(QFileInfo(file).fileName()), -1) << host.errors[0].toStdString();
    EXPECT_TRUE(spiel.Im_Auto);
    EXPECT_TRUE(spiel.IAuto->visible());
    EXPECT_FALSE(spiel.IPlayer->visible());
    EXPECT_EQ(spiel.IAuto->geometry().topLeft(), place);
    EXPECT_FALSE(spiel.Image.slot(slot).visible());
    EXPECT_EQ(Punkte->GetStand(), 0);
    EXPECT_EQ(freeSlots(spiel), 1);

    writeFile(file, content);
    press(spiel, kUp);
    EXPECT_FALSE(spiel.Im_Auto);
    EXPECT_TRUE(spiel.Image.slot(slot).visible());
    EXPECT_EQ(Punkte->GetStand(), 10);
    EXPECT_EQ(host.errors.size(), 1u);
}

// A turn whose picture fails keeps the old heading and picture; the car's next step goes the old way.
TEST(FailedLoad, ATurnWhosePictureFailsKeepsTheHeading)
{
    struct Case {
        int key;
        const char* file; // the picture of the heading the turn from "R" leads to
    };
    const Case cases[] = {{kLeft, "Autos und Figuren/O_audi.bmp"}, {kRight, "Autos und Figuren/U_audi.bmp"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WorkDir dir;
        AnsweringHost host;
        const rng::ScopedSeedPin pin(1234);
        TFSpiel spiel;
        showGame(spiel);
        ASSERT_TRUE(QFile::remove(QLatin1String(c.file)));
        const QImage before = spiel.IAuto->picture();
        press(spiel, c.key);
        ASSERT_EQ(host.errors.size(), 1u);
        EXPECT_EQ(spiel.Richtung, 'R');
        EXPECT_EQ(spiel.IAuto->picture(), before);
        press(spiel, kUp);
        EXPECT_EQ(spiel.IAuto->geometry().topLeft(), QPoint(17, 418));
    }
}
} // namespace
