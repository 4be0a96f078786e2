// Tests of TFHighscore: its layout, loading and saving "highscores.dat", entering a result, the OK button.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/FHighscoreDescription.h"
#include "scores/HighscoreCodec.h"
#include "scores/UFHighscore.h"
#include "support/Child.h"
#include "support/Highscores.h"
#include "support/WorkDir.h"
#include "toolkit/Dialogs.h"
#include "toolkit/WidgetAccess.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

class FHighscoreTest : public HighscoreWindows {
protected:
    void expectRow(const TFHighscore& h, int platz, const std::string& name, int level, int score)
    {
        const THighscoreEintrag& e = h.Eintraege[static_cast<std::size_t>(platz - 1)];
        EXPECT_EQ(e, (THighscoreEintrag{name, level, score})) << "rank " << platz;
        EXPECT_EQ(h.NameLabel(platz).text(), fromWindows1252(name)) << "rank " << platz;
        EXPECT_EQ(h.LevelLabel(platz).text(), QString::number(level)) << "rank " << platz;
        EXPECT_EQ(h.ScoreLabel(platz).text(), QString::number(score)) << "rank " << platz;
    }

    int shownEdits(const TFHighscore& h)
    {
        int shown = 0;
        for (int platz = 1; platz <= 10; ++platz)
            shown += h.NameEdit(platz).visible() ? 1 : 0;
        return shown;
    }
};

// Answers the modal show: once the window's own loop runs, notes where the keyboard is and closes the window.
class ClosingHost : public tk::DialogHost {
public:
    void modal(tk::Window& w) override
    {
        QTimer::singleShot(0, &tk::qtWidget(w), [this, &w] {
            QCoreApplication::processEvents(); // lets the window's activation arrive
            focused = QApplication::focusWidget();
            windowFocus = tk::qtWidget(w).focusWidget();
            w.close();
        });
        w.runModal();
        ++shows;
    }

    QWidget* focused = nullptr;
    QWidget* windowFocus = nullptr;
    int shows = 0;
};

} // namespace

TEST_F(FHighscoreTest, LayoutPlacesControlsAsDrawn)
{
    TFHighscore& h = open();
    EXPECT_EQ(h.caption(), "Highscores");
    EXPECT_EQ(tk::qtWidget(h).size(), QSize(346, 270));
    EXPECT_FALSE(h.isVisible());

    struct LabelCase {
        tk::Label* label;
        int left, top;
        const char* text;
    };
    const LabelCase labels[] = {
        {h.LPlatz, 32, 16, "Platz"},     {h.LName, 72, 16, "Name"},   {h.LLevel, 176, 16, "Level"},
        {h.LScore, 240, 16, "Score"},    {h.L1, 40, 48, "1"},         {h.L3, 40, 80, "3"},
        {h.L10, 40, 192, "10"},          {h.L1Name, 80, 48, nullptr}, {h.L7Level, 184, 144, nullptr},
        {h.L10Score, 248, 192, nullptr},
    };
    for (const LabelCase& c : labels) {
        EXPECT_EQ(c.label->left(), c.left) << c.left << "," << c.top;
        EXPECT_EQ(c.label->top(), c.top) << c.left << "," << c.top;
        if (c.text) {
            EXPECT_EQ(c.label->text(), c.text);
        }
    }

    EXPECT_EQ(&h.find<tk::EditField>("E3name"), h.E3name);
    EXPECT_THROW(h.find<tk::EditField>("E3Name"), std::logic_error);
    EXPECT_EQ(&h.NameEdit(3), h.E3name);
    EXPECT_EQ(h.E3name->geometry(), QRect(72, 80, 65, 21));
    EXPECT_EQ(h.E1Name->geometry(), QRect(72, 48, 65, 21));
    EXPECT_EQ(h.E10Name->geometry(), QRect(72, 192, 65, 16));
    EXPECT_EQ(shownEdits(h), 0);
    for (int platz = 1; platz <= 10; ++platz)
        EXPECT_TRUE(h.NameEdit(platz).text().isEmpty());

    EXPECT_EQ(tk::qtWidget(*h.BOK).geometry(), QRect(136, 224, 75, 25));
    EXPECT_EQ(h.BOK->caption(), "OK");
    EXPECT_FALSE(h.BOK->visible());
    EXPECT_FALSE(tk::qtWidget(*h.BOK).isDefault());
    EXPECT_FALSE(tk::qtWidget(*h.BOK).autoDefault());
}

// Tab order: E1Name, E2Name, E5Name, E4Name, E3name, E6Name..E10Name, BOK.
TEST_F(FHighscoreTest, TabOrderFollowsTheLayout)
{
    TFHighscore& h = open();
    const std::vector<QWidget*> expected = {
        &tk::qtWidget(*h.E1Name), &tk::qtWidget(*h.E2Name),  &tk::qtWidget(*h.E5Name), &tk::qtWidget(*h.E4Name),
        &tk::qtWidget(*h.E3name), &tk::qtWidget(*h.E6Name),  &tk::qtWidget(*h.E7Name), &tk::qtWidget(*h.E8Name),
        &tk::qtWidget(*h.E9Name), &tk::qtWidget(*h.E10Name), &tk::qtWidget(*h.BOK),
    };
    std::vector<QWidget*> chain;
    for (QWidget* w = tk::qtWidget(h).nextInFocusChain(); w && w != &tk::qtWidget(h); w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            chain.push_back(w);
        ASSERT_LT(chain.size(), 50u);
    }
    EXPECT_EQ(chain, expected);
}

TEST_F(FHighscoreTest, WithoutAFileEveryRowShowsTheDefaultEntry)
{
    TFHighscore& h = open();
    for (int platz = 1; platz <= 10; ++platz)
        expectRow(h, platz, kLeer, 0, 0);
    EXPECT_EQ(h.Neuer_Platz, 0);
    EXPECT_FALSE(QFile::exists(kDatei)); // creating the window writes nothing
}

// Whole records fill ranks 1, 2, ... in file order; the rest keep the defaults.
TEST_F(FHighscoreTest, LoadTakesWholeRecordsOnlyAndAtMostTen)
{
    struct Case {
        QByteArray bytes;
        int filled;
    };
    const std::vector<int> twelve = {5, 7, 3, 9, 1, 8, 2, 6, 4, 10, 11, 12}; // unsorted on purpose
    const Case cases[] = {
        {QByteArray(), 0},
        {table({5}).left(31), 0},
        {table({5, 7, 3}), 3},
        {table({5, 7, 3, 9}).left(100), 3},
        {table(twelve).left(320), 10},
        {table(twelve).left(qsizetype{11} * 32), 10},
        {table(twelve) + "xyz", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes.size() << " bytes");
        writeFile(kDatei, c.bytes);
        TFHighscore& h = open();
        for (int platz = 1; platz <= 10; ++platz) {
            if (platz <= c.filled)
                expectRow(h, platz, "N" + std::to_string(platz), platz, twelve[static_cast<std::size_t>(platz - 1)]);
            else
                expectRow(h, platz, kLeer, 0, 0);
        }
    }
}

// Eleven records or more: the first ten are taken and the next save writes exactly those ten.
TEST_F(FHighscoreTest, LongerFileIsSavedBackAsTenRecords)
{
    const QByteArray eleven = table({100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 5});
    writeFile(kDatei, eleven);
    TFHighscore& h = open();
    h.Score_Speichern();
    EXPECT_EQ(readFile(kDatei), eleven.left(320));
}

// Random content never stops the game: levels and scores are used unchecked, names cut to 20, no re-sort.
TEST_F(FHighscoreTest, RandomBytesAreReadAsTheyStand)
{
    std::mt19937 rng(7u);
    for (int round = 0; round < 20; ++round) {
        QByteArray bytes(static_cast<qsizetype>(rng() % 700), '\0');
        for (char& b : bytes)
            b = static_cast<char>(rng() & 0xFF);
        writeFile(kDatei, bytes);
        TFHighscore& h = open();
        THighscoreTabelle expected;
        expected.fill({.Name = kLeer, .Level = 0, .Score = 0});
        decodeHighscores(bytes, expected);
        EXPECT_EQ(h.Eintraege, expected) << bytes.size() << " bytes";
        for (int platz = 1; platz <= 10; ++platz) {
            EXPECT_LE(h.Eintraege[static_cast<std::size_t>(platz - 1)].Name.size(), 20u);
            EXPECT_EQ(h.ScoreLabel(platz).text(), QString::number(expected[static_cast<std::size_t>(platz - 1)].Score));
        }
    }
}

// A directory of that name is no table: the defaults stay, and a save fails, says so and keeps the entry.
TEST_F(FHighscoreTest, DirectoryOfThatNameIsNeitherReadNorReplaced)
{
    ASSERT_TRUE(QDir().mkdir(kDatei));
    TFHighscore& h = open();
    for (int platz = 1; platz <= 10; ++platz)
        expectRow(h, platz, kLeer, 0, 0);

    h.Eintragen(2, 40);
    h.E1Name->setText("Anna");
    RecordingHost host;
    tk::setDialogHost(&host);
    h.BOK->click();
    tk::setDialogHost(nullptr);
    expectRow(h, 1, "Anna", 2, 40);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_TRUE(host.errors[0].endsWith(QStringLiteral("sie ist keine gew\u00F6hnliche Datei.")))
        << host.errors[0].toStdString();
    EXPECT_TRUE(h.BOK->visible()); // for another try
    EXPECT_TRUE(QFileInfo(kDatei).isDir());
    EXPECT_EQ(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{kDatei}); // no temporary file left behind
}

// A pipe of that name would block a reader for good; it counts as a file that cannot be opened.
TEST_F(FHighscoreTest, PipeOfThatNameIsNotRead)
{
    ASSERT_EQ(mkfifo(qPrintable(work.file(kDatei)), 0600), 0);
    TFHighscore& h = open();
    for (int platz = 1; platz <= 10; ++platz)
        expectRow(h, platz, kLeer, 0, 0);
}

// Limits the size of files this process writes; a write beyond the limit fails (and raises SIGXFSZ,
// which ends the process unless it is ignored).
void limitFileSize(rlim_t bytes)
{
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    limit.rlim_cur = bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

// A save that cannot be completed (the file size limit cuts the write at nothing, 100 bytes, half the
// file or one byte short) leaves the old file whole and no temporary file behind.
TEST_F(FHighscoreTest, FailedSaveLeavesThePreviousFileWhole)
{
    const QByteArray old = table({100, 90, 80, 70, 60, 50, 40, 30, 20, 10});
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    for (const rlim_t cut : {rlim_t{0}, rlim_t{100}, rlim_t{kHighscoreFileSize / 2}, rlim_t{kHighscoreFileSize - 1}}) {
        SCOPED_TRACE(testing::Message() << "cut after " << cut << " bytes");
        writeFile(kDatei, old);
        TFHighscore& h = open();
        h.Eintragen(9, 95);
        h.E2Name->setText("Neu");

        RecordingHost host;
        tk::setDialogHost(&host);
        auto* previousHandler = signal(SIGXFSZ, SIG_IGN);
        limitFileSize(cut);
        h.BOK->click();
        setrlimit(RLIMIT_FSIZE, &before);
        signal(SIGXFSZ, previousHandler);
        tk::setDialogHost(nullptr);

        EXPECT_EQ(readFile(kDatei), old);
        ASSERT_EQ(host.errors.size(), 1u);
        EXPECT_TRUE(host.errors[0].endsWith(QStringLiteral("auf dem Datentr\u00E4ger ist kein Platz mehr.")))
            << host.errors[0].toStdString();
        expectRow(h, 2, "Neu", 9, 95);
        expectRow(h, 3, "N2", 2, 90);
        EXPECT_EQ(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{kDatei});

        h.Score_Speichern(); // with room again the same table is written
        EXPECT_EQ(readFile(kDatei),
                  table({100}) + record("Neu", 9, 95) + table({100, 90, 80, 70, 60, 50, 40, 30, 20}).mid(32));
    }
}

// The game killed half-way through writing the file (by the size limit's signal, as a power cut or a kill
// would): the old table is still there, whole, for the next start.
TEST_F(FHighscoreTest, AGameKilledInMidSaveLeavesThePreviousFileWhole)
{
    const QString role = childRole();
    if (role.startsWith(QStringLiteral("save-in:"))) {
        ASSERT_TRUE(QDir::setCurrent(role.mid(8)));
        // The kill below leaves no destructor to run: this process's own working directory goes now.
        ASSERT_TRUE(QDir(work.path()).removeRecursively());
        TFHighscore& h = open();
        h.Eintragen(9, 95);
        h.E2Name->setText("Neu");
        const rlimit noCore{0, 0};
        ASSERT_EQ(setrlimit(RLIMIT_CORE, &noCore), 0);
        limitFileSize(kHighscoreFileSize / 2);
        h.BOK->click(); // SIGXFSZ ends the process in here
        return;
    }

    const QByteArray old = table({100, 90, 80, 70, 60, 50, 40, 30, 20, 10});
    writeFile(kDatei, old);
    const ChildRun run = runThisTestInChild(QStringLiteral("save-in:") + work.path());
    ASSERT_EQ(run.status, QProcess::CrashExit) << "the child was not killed: " << run.output.toStdString();
    EXPECT_EQ(readFile(kDatei), old);
    TFHighscore& h = open();
    expectRow(h, 1, "N1", 1, 100);
    expectRow(h, 10, "N10", 10, 10);
}

// A huge file (100 MB, here mostly a hole) is not read through: its first ten records are the table.
TEST_F(FHighscoreTest, AHundredMegabyteFileGivesItsFirstTenRecords)
{
    const std::vector<int> scores = {100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
    {
        QFile f(kDatei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(table(scores) + table({5, 4, 3})), qsizetype{13} * 32);
        ASSERT_TRUE(f.resize(qint64{100} * 1024 * 1024));
    }
    TFHighscore& h = open();
    for (int platz = 1; platz <= 10; ++platz)
        expectRow(h, platz, "N" + std::to_string(platz), platz, scores[static_cast<std::size_t>(platz - 1)]);
}

// The first lower score takes the rank; equal scores stay above; entries move down whole; the name of the
// found rank stays until OK.
TEST_F(FHighscoreTest, EintragenPlacesTheResultBelowEqualScores)
{
    struct Case {
        int score;
        int platz; // 0: not entered
        std::vector<std::string> names;
        std::vector<int> scores;
    };
    const std::vector<std::string> oldNames = {"N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "N9", "N10"};
    const std::vector<int> oldScores = {100, 90, 90, 80, 70, 60, 50, 40, 30, 20};
    const Case cases[] = {
        {90,
         4,
         {"N1", "N2", "N3", "N4", "N4", "N5", "N6", "N7", "N8", "N9"},
         {100, 90, 90, 90, 80, 70, 60, 50, 40, 30}},
        {91,
         2,
         {"N1", "N2", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "N9"},
         {100, 91, 90, 90, 80, 70, 60, 50, 40, 30}},
        {101,
         1,
         {"N1", "N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "N9"},
         {101, 100, 90, 90, 80, 70, 60, 50, 40, 30}},
        {100,
         2,
         {"N1", "N2", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "N9"},
         {100, 100, 90, 90, 80, 70, 60, 50, 40, 30}},
        {21, 10, oldNames, {100, 90, 90, 80, 70, 60, 50, 40, 30, 21}},
        {20, 0, oldNames, oldScores},
        {5, 0, oldNames, oldScores},
        {0, 0, oldNames, oldScores},
        {-7, 0, oldNames, oldScores},
    };
    const QByteArray file = table(oldScores);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "score " << c.score);
        writeFile(kDatei, file);
        TFHighscore& h = open();
        h.Eintragen(42, c.score);
        for (int platz = 1; platz <= 10; ++platz) {
            const auto i = static_cast<std::size_t>(platz - 1);
            const int level = platz == c.platz ? 42 : std::stoi(c.names[i].substr(1));
            expectRow(h, platz, c.names[i], level, c.scores[i]);
            EXPECT_EQ(h.NameEdit(platz).visible(), platz == c.platz) << "rank " << platz;
        }
        EXPECT_EQ(h.BOK->visible(), c.platz != 0);
        EXPECT_EQ(h.Neuer_Platz, c.platz);
        EXPECT_EQ(readFile(kDatei), file); // entering alone saves nothing
    }
}

// OK stores at most 20 characters, hides the fields and the button, saves, and leaves the window open.
TEST_F(FHighscoreTest, OkStoresTheFirstTwentyCharactersAndSaves)
{
    struct Case {
        QString typed;
        std::string stored;
        QString shown;
    };
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
        {"", "", ""},
        {"Max99", "Max99", "Max99"},
        {QStringLiteral("J\u00FCrgen\u20AC\u65E5"), "J\xFCrgen\x80?", QStringLiteral("J\u00FCrgen\u20AC?")},
        {QStringLiteral("\u65E5\u65E5\u65E5\u65E5\u65E5\u65E5\u65E5\u65E5\u65E5\u65E5\u65E5\u65E5\u65E5\u65E5"
                        "\u65E5\u65E5\u65E5\u65E5\u65E5\u65E5\u65E5"),
         std::string(20, '?'), QString(20, '?')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "typed " << c.typed.toStdString());
        QFile::remove(kDatei);
        TFHighscore& h = open();
        h.show();
        h.Eintragen(3, 50);
        ASSERT_EQ(h.Neuer_Platz, 1);
        h.E1Name->setText(c.typed);
        h.BOK->click();
        expectRow(h, 1, c.stored, 3, 50);
        EXPECT_EQ(h.L1Name->text(), c.shown);
        EXPECT_EQ(shownEdits(h), 0);
        EXPECT_FALSE(h.BOK->visible());
        EXPECT_TRUE(h.isVisible());
        EXPECT_EQ(h.Neuer_Platz, 1);
        const QByteArray saved = readFile(kDatei);
        ASSERT_EQ(saved.size(), 320);
        EXPECT_EQ(static_cast<unsigned char>(saved[0]), c.stored.size());
        EXPECT_EQ(saved.mid(1, static_cast<qsizetype>(c.stored.size())), QByteArray::fromStdString(c.stored));
        h.hide();
    }
}

// After the first game without a file: 320 bytes, the new result first, then nine default records.
TEST_F(FHighscoreTest, FirstSaveWritesTheNewResultAndNineDefaults)
{
    TFHighscore& h = open();
    h.Eintragen(3, 120);
    h.E1Name->setText("Anna");
    h.BOK->click();
    const QByteArray expected = QByteArray::fromHex("04416e6e61") + QByteArray(19, '\0')
                                + QByteArray::fromHex("03000000"
                                                      "78000000");
    const QByteArray saved = readFile(kDatei);
    ASSERT_EQ(saved.size(), 320);
    EXPECT_EQ(saved.left(32), expected);
    for (int platz = 2; platz <= 10; ++platz)
        EXPECT_EQ(saved.mid(qsizetype{32} * (platz - 1), 32), defaultRecord()) << "rank " << platz;

    // A window of the next level reads it back as it was shown.
    TFHighscore& next = open();
    expectRow(next, 1, "Anna", 3, 120);
    expectRow(next, 2, kLeer, 0, 0);
}

// Closed without OK: the table of this window holds the result under the former name, the file is unchanged.
TEST_F(FHighscoreTest, ClosingWithoutOkKeepsTheFile)
{
    const QByteArray file = table({100, 90, 90, 80, 70, 60, 50, 40, 30, 20});
    writeFile(kDatei, file);
    TFHighscore& h = open();
    h.Eintragen(5, 90);
    ClosingHost host;
    tk::setDialogHost(&host);
    tk::showModal(h);
    tk::setDialogHost(nullptr);
    EXPECT_EQ(host.shows, 1);
    expectRow(h, 4, "N4", 5, 90);
    EXPECT_EQ(readFile(kDatei), file);
}

// Opened modally, the keyboard goes to the name field that Eintragen showed.
TEST_F(FHighscoreTest, ModalShowPutsTheFocusOnTheShownNameField)
{
    writeFile(kDatei, table({100, 90, 80, 70, 60, 50, 40, 30, 20, 10}));
    TFHighscore& h = open();
    h.Eintragen(6, 65); // rank 5: third in tab order, behind two hidden fields
    ASSERT_TRUE(h.E5Name->visible());
    ClosingHost host;
    tk::setDialogHost(&host);
    tk::showModal(h);
    tk::setDialogHost(nullptr);
    EXPECT_EQ(host.shows, 1);
    EXPECT_EQ(host.windowFocus, &tk::qtWidget(*h.E5Name));
    EXPECT_EQ(host.focused, &tk::qtWidget(*h.E5Name));
    EXPECT_FALSE(h.isVisible()); // closed by its close box, the show returned
}

namespace {

// The rightmost column of the window's rendering, in the rows of rank 1, that shows anything but the
// background within [from, to); -1 if none.
int inkIn(TFHighscore& h, int from, int to)
{
    QImage image(tk::qtWidget(h).size(), QImage::Format_RGB32);
    tk::qtWidget(h).render(&image);
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    int rightmost = -1;
    for (int y = h.L1Name->top(); y < h.L1Name->top() + h.L1Name->height(); ++y)
        for (int x = from; x < to; ++x)
            if (image.pixel(x, y) != background)
                rightmost = std::max(rightmost, x);
    return rightmost;
}

} // namespace

// A name of 20 wide letters is shown within the name column, short of the Level column (header at 176,
// values at 184), while the table and the file keep all of it.
TEST_F(FHighscoreTest, ALongNameStaysWithinItsColumn)
{
    const std::string lang(20, 'W');
    TFHighscore& h = open();
    h.show();
    h.Eintragen(7, 300);
    h.E1Name->setText(QString::fromStdString(lang));
    h.BOK->click();

    EXPECT_EQ(h.L1Name->text(), QString::fromStdString(lang));
    EXPECT_LE(h.L1Name->left() + h.L1Name->width(), 176);
    EXPECT_GT(inkIn(h, 80, 176), 80 + 40) << "the start of the name is shown";
    EXPECT_EQ(inkIn(h, 176, 184), -1) << "nothing of the name reaches the Level column";
    EXPECT_GT(inkIn(h, 184, 240), 183) << "the level is shown";

    const QByteArray saved = readFile(kDatei);
    ASSERT_EQ(saved.size(), 320);
    EXPECT_EQ(saved.mid(0, 21), QByteArray("\x14") + QByteArray::fromStdString(lang));
    TFHighscore& next = open();
    expectRow(next, 1, lang, 7, 300);
    EXPECT_LE(next.L1Name->left() + next.L1Name->width(), 176);
}

// The name field takes only what the file stores as it is: Ł, İ, an emoji and control characters cannot
// be typed, pasted or composed; Windows-1252 letters (ä, ß, €, Œ) pass and come back from the file as typed.
TEST_F(FHighscoreTest, TheNameFieldTakesOnlyWhatTheFileCanStore)
{
    TFHighscore& h = open();
    h.show();
    h.Eintragen(4, 77);
    QLineEdit& edit = tk::qtWidget(*h.E1Name);
    const auto type = [&edit](const QString& text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&edit, &press);
    };
    for (const QString& key : {QStringLiteral("\u0141"), QStringLiteral("\u00E4"), QStringLiteral("\u00DF"),
                               QString::fromUcs4(U"\U0001F600", 1), QStringLiteral("\u20AC"), QStringLiteral("\u0130"),
                               QStringLiteral("\u0152")})
        type(key);
    EXPECT_EQ(h.E1Name->text(), QStringLiteral("\u00E4\u00DF\u20AC\u0152"));

    QGuiApplication::clipboard()->setText(QStringLiteral("\u0141ukasz\u0085")); // U+0085: a control character
    edit.paste();
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("\u0130\u00E9"));
    QCoreApplication::sendEvent(&edit, &composed);
    const QString typed = QStringLiteral("\u00E4\u00DF\u20AC\u0152ukasz\u00E9");
    EXPECT_EQ(h.E1Name->text(), typed);

    h.BOK->click();
    const std::string stored = "\xE4\xDF\x80\x8C"
                               "ukasz\xE9";
    expectRow(h, 1, stored, 4, 77);
    EXPECT_EQ(h.L1Name->text(), typed);
    EXPECT_EQ(readFile(kDatei).mid(0, 11), QByteArray("\x0A") + QByteArray::fromStdString(stored));
    TFHighscore& next = open();
    EXPECT_EQ(next.L1Name->text(), typed);
}

// Return does not press OK (the button has no default role); Tab from the name field reaches it, and Space
// presses it.
TEST_F(FHighscoreTest, ReturnLeavesOkAloneAndTabThenSpacePressesIt)
{
    TFHighscore& h = open();
    h.show();
    tk::qtWidget(h).activateWindow();
    QApplication::setActiveWindow(&tk::qtWidget(h));
    h.Eintragen(2, 30);
    QLineEdit& edit = tk::qtWidget(*h.E1Name);
    edit.setFocus();
    edit.setText(QStringLiteral("Anna"));
    const auto press = [](QWidget* to, Qt::Key key, const QString& text = {}) {
        ASSERT_NE(to, nullptr);
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(to, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(to, &up);
    };
    press(&edit, Qt::Key_Return, QStringLiteral("\r"));
    press(&edit, Qt::Key_Enter, QStringLiteral("\r"));
    EXPECT_TRUE(h.BOK->visible());
    EXPECT_FALSE(QFile::exists(kDatei));

    press(&edit, Qt::Key_Tab, QStringLiteral("\t"));
    EXPECT_EQ(QApplication::focusWidget(), &tk::qtWidget(*h.BOK));
    press(QApplication::focusWidget(), Qt::Key_Space, QStringLiteral(" "));
    EXPECT_FALSE(h.BOK->visible());
    expectRow(h, 1, "Anna", 2, 30);
    EXPECT_TRUE(QFile::exists(kDatei));
}
