// Tests of TStatusLeiste: the clock counted call by call, the time-up flag, credits and the game-over picture.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "facts/Pictures.h"
#include "scores/UStatusLeiste.h"
#include "support/WorkDir.h"
#include "toolkit/Error.h"
#include "toolkit/Window.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

constexpr tk::ControlSpec kStatus[] = {
    {.kind = tk::Kind::Label, .name = "LZeit", .left = 704, .top = 104, .content = "alt"},
    {.kind = tk::Kind::Label, .name = "LLeben", .left = 704, .top = 24, .font = {.height = 16, .bold = true}},
    {.kind = tk::Kind::Sprite,
     .name = "IGameOver",
     .left = 0,
     .top = -9,
     .width = bilddateien::kGameOverWidth,
     .height = bilddateien::kGameOverHeight},
};

class StatusLeisteTest : public ::testing::Test {
protected:
    explicit StatusLeisteTest(bool withPictures = true)
        : work(withPictures), window({.place = {0, 0}, .clientSize = {803, 528}, .caption = "Spiel"}, nullptr)
    {
        window.build(kStatus);
    }

    tk::Label& zeit() { return window.find<tk::Label>("LZeit"); }
    tk::Label& leben() { return window.find<tk::Label>("LLeben"); }
    tk::Sprite& gameOver() { return window.find<tk::Sprite>("IGameOver"); }

    // Ticks until call number `call` after Create has been made.
    void tickTo(TStatusLeiste& uhr, int& calls, int call)
    {
        while (calls < call) {
            uhr.Uhr_Takt();
            ++calls;
        }
    }

    WorkDir work;
    tk::Window window;
};

class StatusLeisteOhneBilderTest : public StatusLeisteTest {
protected:
    StatusLeisteOhneBilderTest() : StatusLeisteTest(false) {}
};

} // namespace

TEST_F(StatusLeisteTest, CreateSetsCreditsAndFullTimeButLeavesClockLabel)
{
    const TStatusLeiste uhr(zeit(), leben(), gameOver());
    EXPECT_EQ(leben().text(), "1");
    EXPECT_EQ(zeit().text(), "alt");
    EXPECT_EQ(uhr.GetCredits(), 1);
    EXPECT_EQ(uhr.GetMinuten(), 3);
    EXPECT_EQ(uhr.GetSekunden(), 0);
    EXPECT_EQ(&uhr.GetZeitLabel(), &zeit());
}

// The label after a given call of Uhr_Takt, counted from Create; a second step comes on every 101st call.
TEST_F(StatusLeisteTest, ClockLabelFollowsTheCallCount)
{
    struct Case {
        int call;
        const char* text;
        int minuten;
        int sekunden;
    };
    const Case cases[] = {
        {1, "3 : 00", 3, 0},         {100, "3 : 00", 3, 0},       {101, "2 : 59", 2, 59},
        {201, "2 : 59", 2, 59},      {202, "2 : 58", 2, 58},      {101 * 50, "2 : 10", 2, 10},
        {101 * 51, "2 : 09", 2, 9},  {101 * 60, "2 : 00", 2, 0},  {101 * 61, "1 : 59", 1, 59},
        {101 * 111, "1 : 09", 1, 9}, {101 * 120, "1 : 00", 1, 0}, {101 * 121, "0 : 59", 0, 59},
        {101 * 171, "0 : 09", 0, 9}, {18180, "0 : 00", 0, 0},     {18280, "0 : 00", 0, 0},
        {18281, "3 : 00", 3, 0},     {18381, "3 : 00", 3, 0},     {18382, "2 : 59", 2, 59},
    };
    TStatusLeiste uhr(zeit(), leben(), gameOver());
    int calls = 0;
    for (const Case& c : cases) {
        tickTo(uhr, calls, c.call);
        EXPECT_EQ(zeit().text(), c.text) << "after call " << c.call;
        EXPECT_EQ(uhr.GetMinuten(), c.minuten) << "after call " << c.call;
        EXPECT_EQ(uhr.GetSekunden(), c.sekunden) << "after call " << c.call;
    }
}

// Each call writes the label again, also when the time shown has not changed.
TEST_F(StatusLeisteTest, EveryCallRewritesTheClockLabel)
{
    TStatusLeiste uhr(zeit(), leben(), gameOver());
    for (int call = 1; call <= 150; ++call) {
        zeit().setText("x");
        uhr.Uhr_Takt();
        ASSERT_EQ(zeit().text(), call < 101 ? "3 : 00" : "2 : 59") << "after call " << call;
    }
}

// Two full rounds of the clock: seconds stay in 0..59, minutes in 0..3 and 3 only at 0 seconds, and the
// flag is raised by calls 18,281 and 36,562 only.
TEST_F(StatusLeisteTest, ClockStaysInRangeAndFlagsOnlyAtTheEndOfEachRound)
{
    TStatusLeiste uhr(zeit(), leben(), gameOver());
    for (int call = 1; call <= 2 * 18281 + 5; ++call) {
        uhr.Uhr_Takt();
        ASSERT_GE(uhr.GetSekunden(), 0) << "after call " << call;
        ASSERT_LE(uhr.GetSekunden(), 59) << "after call " << call;
        ASSERT_GE(uhr.GetMinuten(), 0) << "after call " << call;
        ASSERT_LE(uhr.GetMinuten(), 3) << "after call " << call;
        if (uhr.GetMinuten() == 3) {
            ASSERT_EQ(uhr.GetSekunden(), 0) << "after call " << call;
        }
        ASSERT_EQ(uhr.Zeit_um(), call % 18281 == 0) << "after call " << call;
    }
}

TEST_F(StatusLeisteTest, ZeitUmIsTrueOnceThenFalse)
{
    TStatusLeiste uhr(zeit(), leben(), gameOver());
    int calls = 0;
    tickTo(uhr, calls, 18281);
    EXPECT_TRUE(uhr.Zeit_um());
    EXPECT_FALSE(uhr.Zeit_um());
    EXPECT_FALSE(uhr.Zeit_um());
}

// Unpolled, the flag stays up while the clock runs down from 3 : 00 again.
TEST_F(StatusLeisteTest, UnpolledFlagStaysRaisedWhileTheClockRunsOn)
{
    TStatusLeiste uhr(zeit(), leben(), gameOver());
    int calls = 0;
    tickTo(uhr, calls, 18281 + 4 * 101);
    EXPECT_EQ(zeit().text(), "2 : 56");
    EXPECT_TRUE(uhr.Zeit_um());
    EXPECT_FALSE(uhr.Zeit_um());
}

// Create on a used instance starts the level's clock afresh and drops a raised flag.
TEST_F(StatusLeisteTest, CreateAgainResetsClockAndFlag)
{
    TStatusLeiste uhr(zeit(), leben(), gameOver());
    int calls = 0;
    tickTo(uhr, calls, 18281 + 250);
    leben().setText("");
    uhr.Create(zeit(), leben(), gameOver());
    EXPECT_FALSE(uhr.Zeit_um());
    EXPECT_EQ(uhr.GetMinuten(), 3);
    EXPECT_EQ(uhr.GetSekunden(), 0);
    EXPECT_EQ(leben().text(), "1");
    for (int call = 1; call <= 100; ++call)
        uhr.Uhr_Takt();
    EXPECT_EQ(zeit().text(), "3 : 00"); // a leftover tick count would have stepped already
}

TEST_F(StatusLeisteTest, CreditWegLoadsTheGameOverPictureEachTime)
{
    TStatusLeiste uhr(zeit(), leben(), gameOver());
    ASSERT_FALSE(gameOver().hasPicture());
    uhr.Credit_weg();
    const QImage file(work.file("GameOver.bmp"));
    ASSERT_FALSE(file.isNull());
    ASSERT_TRUE(gameOver().hasPicture());
    EXPECT_EQ(gameOver().picture().size(), file.size());
    EXPECT_EQ(uhr.GetCredits(), 1);
    EXPECT_EQ(leben().text(), "1");

    // A second call reads the file again: a different picture under the same name shows up.
    QImage other(7, 5, QImage::Format_RGB32);
    other.fill(Qt::red);
    ASSERT_TRUE(QFile::remove(work.file("GameOver.bmp")));
    ASSERT_TRUE(other.save(work.file("GameOver.bmp"), "BMP"));
    uhr.Credit_weg();
    EXPECT_EQ(gameOver().picture().size(), QSize(7, 5));
    EXPECT_EQ(gameOver().width(), 801); // a fixed-size sprite keeps its size
}

TEST_F(StatusLeisteOhneBilderTest, CreditWegWithoutTheFileThrowsNamingItAndKeepsThePicture)
{
    TStatusLeiste uhr(zeit(), leben(), gameOver());
    try {
        uhr.Credit_weg();
        FAIL() << "no error raised";
    } catch (const tk::Error& e) {
        EXPECT_NE(std::string(e.what()).find("GameOver.bmp"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(gameOver().hasPicture());

    QImage before(4, 4, QImage::Format_RGB32);
    before.fill(Qt::blue);
    gameOver().setDrawnPicture(before);
    EXPECT_THROW(uhr.Credit_weg(), tk::Error);
    EXPECT_EQ(gameOver().picture().size(), QSize(4, 4));
    EXPECT_EQ(gameOver().picture().pixel(0, 0), before.pixel(0, 0));
    EXPECT_EQ(uhr.GetCredits(), 1);
}
