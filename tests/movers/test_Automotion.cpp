// Tests of TAutomotion: the all-or-nothing drive and its wall probe, on the real field and on small pictures.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "movers/UAutomotion.h"

#include "facts/Pictures.h"
#include "toolkit/Window.h"

#include <QImage>
#include <array>
#include <gtest/gtest.h>
#include <initializer_list>

namespace {

struct Punkt {
    int x, y;
    QRgb farbe = qRgb(0, 0, 0);
};

// A window with one field sprite; its picture is the embedded one or set by the test.
class Feld {
public:
    explicit Feld(const char* bild = "") : fenster_(tk::WindowFrame{{0, 0}, {640, 480}, "t"}, nullptr)
    {
        const std::array<tk::ControlSpec, 1> beschreibung{{{.kind = tk::Kind::Sprite,
                                                            .name = "ISpielfeld",
                                                            .width = 640,
                                                            .height = 480,
                                                            .look = {.autoSize = true},
                                                            .content = bild}}};
        fenster_.build(beschreibung);
    }

    tk::Sprite& sprite() const { return fenster_.find<tk::Sprite>("ISpielfeld"); }

    // A white picture (small: the tests only need the car's surroundings) with the given pixels painted in.
    void weiss(std::initializer_list<Punkt> punkte, int breite = 200, int hoehe = 200)
    {
        QImage bild(breite, hoehe, QImage::Format_RGB32);
        bild.fill(Qt::white);
        for (const Punkt& p : punkte)
            bild.setPixel(p.x, p.y, p.farbe);
        sprite().setDrawnPicture(bild);
    }

private:
    tk::Window fenster_;
};

// Where a move of s pixels takes the car from (x, y), by heading letter of either case: written out here on
// its own, the oracle for the step table the car uses (facts/Field.h).
std::array<int, 2> Ziel(char r, int x, int y, int s)
{
    switch (r) {
    case 'L':
    case 'l': return {x - s, y};
    case 'R':
    case 'r': return {x + s, y};
    case 'O':
    case 'o': return {x, y - s};
    case 'U':
    case 'u': return {x, y + s};
    default: return {x, y};
    }
}

// The car at (100, 100): its probe lines are rows 102 and 128 sideways, columns 102 and 128 up and down;
// the leading edge line is column 100 (left), 130 (right), row 100 (up), 130 (down).
struct Fall {
    const char* was;
    char richtung;
    int s;
    Punkt wand;
    bool frei;
};

const Fall faelle[] = {
    {"right: wall at offset s blocks", 'R', 5, {135, 102}, false},
    {"right: wall at offset s + 1 does not", 'R', 5, {136, 102}, true},
    {"right: wall at offset 0 (column X + 30) blocks", 'R', 5, {130, 128}, false},
    {"right: wall 3 px ahead with s = 5, the car does not creep closer", 'R', 5, {133, 128}, false},
    {"right: the car's own last column is not probed", 'R', 5, {129, 102}, true},
    {"right: row Y is off the lines", 'R', 5, {132, 100}, true},
    {"right: row Y + 1 is off the lines", 'R', 5, {132, 101}, true},
    {"right: row Y + 10 is off the lines", 'R', 5, {132, 110}, true},
    {"right: row Y + 29 is off the lines", 'R', 5, {132, 129}, true},
    {"right: s = 1 blocks at offset 1", 'R', 1, {131, 102}, false},
    {"right: s = 1 is free at offset 2", 'R', 1, {132, 102}, true},
    {"left: wall at offset s blocks", 'L', 5, {95, 128}, false},
    {"left: wall at offset s + 1 does not", 'L', 5, {94, 102}, true},
    {"left: wall in column X itself blocks", 'L', 5, {100, 102}, false},
    {"left: row Y is off the lines", 'L', 5, {97, 100}, true},
    {"left: row Y + 1 is off the lines", 'L', 5, {97, 101}, true},
    {"left: row Y + 10 is off the lines", 'L', 5, {97, 110}, true},
    {"left: row Y + 29 is off the lines", 'L', 5, {97, 129}, true},
    {"up: wall at offset s blocks", 'O', 5, {102, 95}, false},
    {"up: wall at offset s + 1 does not", 'O', 5, {128, 94}, true},
    {"up: wall in row Y itself blocks", 'O', 5, {128, 100}, false},
    {"up: column X is off the lines", 'O', 5, {100, 97}, true},
    {"up: column X + 1 is off the lines", 'O', 5, {101, 97}, true},
    {"up: column X + 10 is off the lines", 'O', 5, {110, 97}, true},
    {"up: column X + 29 is off the lines", 'O', 5, {129, 97}, true},
    {"down: wall at offset s blocks", 'U', 5, {128, 135}, false},
    {"down: wall at offset s + 1 does not", 'U', 5, {102, 136}, true},
    {"down: wall at offset 0 (row Y + 30) blocks", 'U', 5, {102, 130}, false},
    {"down: the car's own last row is not probed", 'U', 5, {102, 129}, true},
    {"down: column X is off the lines", 'U', 5, {100, 132}, true},
    {"down: column X + 1 is off the lines", 'U', 5, {101, 132}, true},
    {"down: column X + 10 is off the lines", 'U', 5, {110, 132}, true},
    {"down: column X + 29 is off the lines", 'U', 5, {129, 132}, true},
    {"near black (1, 1, 1) is free", 'R', 5, {132, 102, qRgb(1, 1, 1)}, true},
    {"red 1 alone is free", 'R', 5, {132, 102, qRgb(1, 0, 0)}, true},
    {"green 1 alone is free", 'R', 5, {132, 102, qRgb(0, 1, 0)}, true},
    {"blue 1 alone is free", 'R', 5, {132, 102, qRgb(0, 0, 1)}, true},
    {"l acts like L: blocked", 'l', 5, {100, 128}, false},
    {"l acts like L: moves", 'l', 5, {94, 128}, true},
    {"r acts like R: blocked", 'r', 5, {135, 102}, false},
    {"r acts like R: moves", 'r', 5, {136, 102}, true},
    {"o acts like O: blocked", 'o', 5, {102, 100}, false},
    {"o acts like O: moves", 'o', 5, {102, 94}, true},
    {"u acts like U: blocked", 'u', 5, {128, 135}, false},
    {"u acts like U: moves", 'u', 5, {128, 136}, true},
};

} // namespace

// Each case: one pixel on a white field; the probe's verdict, and Fahren moving the whole step or not at all.
TEST(Automotion, WallProbeCases)
{
    Feld feld;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        feld.weiss({f.wand});
        TAutomotion auto_(100, 100, feld.sprite());
        EXPECT_EQ(auto_.Weg_frei(f.richtung, 100, 100, f.s), f.frei);
        auto_.Fahren(f.richtung, f.s);
        const auto [x, y] = f.frei ? Ziel(f.richtung, 100, 100, f.s) : std::array<int, 2>{100, 100};
        EXPECT_EQ(auto_.GetX(), x);
        EXPECT_EQ(auto_.GetY(), y);
    }
}

// Any letter but L, O, R, U (either case) is no direction: free, and nothing moves, even boxed in by walls.
TEST(Automotion, OtherLettersMoveNothing)
{
    Feld feld;
    feld.weiss({{100, 102}, {130, 102}, {102, 100}, {102, 130}});
    TAutomotion auto_(100, 100, feld.sprite());
    for (char r : {'L', 'R', 'O', 'U'})
        EXPECT_FALSE(auto_.Weg_frei(r, 100, 100, 5)) << r;
    for (char r : {'D', 'x', 'Z', ' ', '\0'}) {
        EXPECT_TRUE(auto_.Weg_frei(r, 100, 100, 5)) << int(r);
        auto_.Fahren(r, 5);
        EXPECT_EQ(auto_.GetX(), 100) << int(r);
        EXPECT_EQ(auto_.GetY(), 100) << int(r);
    }
}

// Points outside the picture read as no colour, which is free; a black edge pixel still blocks.
TEST(Automotion, OutsideThePictureIsFree)
{
    Feld feld;
    feld.weiss({}, 50, 50);
    struct Rand {
        char r;
        int x, y;
    };
    for (const Rand& f : {Rand{'R', 30, 10}, Rand{'L', 2, 10}, Rand{'O', 10, 2}, Rand{'U', 10, 30}}) {
        TAutomotion auto_(f.x, f.y, feld.sprite());
        auto_.Fahren(f.r, 5);
        const auto [x, y] = Ziel(f.r, f.x, f.y, 5);
        EXPECT_EQ(auto_.GetX(), x) << f.r;
        EXPECT_EQ(auto_.GetY(), y) << f.r;
    }
    feld.weiss({{0, 12}}, 50, 50);
    TAutomotion auto_(2, 10, feld.sprite());
    auto_.Fahren('L', 5);
    EXPECT_EQ(auto_.GetX(), 2);
}

// Weg_frei tests the box it is given, not the car's own place.
TEST(Automotion, WegFreiUsesTheGivenBox)
{
    Feld feld;
    feld.weiss({{55, 22}});
    TAutomotion auto_(100, 100, feld.sprite());
    EXPECT_FALSE(auto_.Weg_frei('R', 20, 20, 5));
    EXPECT_TRUE(auto_.Weg_frei('R', 100, 100, 5));
}

TEST(Automotion, CornersClockwiseFromTopLeft)
{
    Feld feld;
    TAutomotion auto_(0, 0, feld.sprite());
    std::array<int, 4> ex{}, ey{};
    auto_.Ecken(7, 11, ex, ey);
    EXPECT_EQ(ex, (std::array<int, 4>{7, 37, 37, 7}));
    EXPECT_EQ(ey, (std::array<int, 4>{11, 11, 41, 41}));
}

// Create only stores: it reads no picture, and a later one in place resets the car.
TEST(Automotion, CreateAgainResetsThePlace)
{
    Feld feld;
    feld.weiss({});
    TAutomotion auto_(8, 416, feld.sprite());
    EXPECT_EQ(auto_.GetX(), 8);
    EXPECT_EQ(auto_.GetY(), 416);
    auto_.Fahren('R', 5);
    auto_.Create(12, 418, feld.sprite());
    EXPECT_EQ(auto_.GetX(), 12);
    EXPECT_EQ(auto_.GetY(), 418);
}

class RealField : public ::testing::Test {
protected:
    Feld feld{bilddateien::kSpielfeldBild};
};

TEST_F(RealField, IsTheFullField)
{
    EXPECT_EQ(feld.sprite().pixels().width(), 640);
    EXPECT_EQ(feld.sprite().pixels().height(), 480);
}

// From the start place on the empty road the car drives 5 pixels per call.
TEST_F(RealField, StartPlaceDrivesRightFivePerCall)
{
    TAutomotion auto_(12, 418, feld.sprite());
    for (int k = 1; k <= 40; ++k) {
        auto_.Fahren('R', 5);
        ASSERT_EQ(auto_.GetX(), 12 + 5 * k);
        ASSERT_EQ(auto_.GetY(), 418);
    }
}

// Left along the road: 7 goes to 2, beside the frame (columns 0 and 1), and the next step is refused.
TEST_F(RealField, LeftStopsBesideTheFrame)
{
    TAutomotion auto_(7, 418, feld.sprite());
    auto_.Fahren('L', 5);
    EXPECT_EQ(auto_.GetX(), 2);
    auto_.Fahren('L', 5);
    EXPECT_EQ(auto_.GetX(), 2);
    auto_.Fahren('L', 1);
    EXPECT_EQ(auto_.GetX(), 2);
}

// Right along the road the car comes to rest at 607: the probe from there would reach column 638.
TEST_F(RealField, RightStopsAt607)
{
    TAutomotion auto_(12, 418, feld.sprite());
    for (int k = 0; k < 200; ++k)
        auto_.Fahren('R', 5);
    EXPECT_EQ(auto_.GetX(), 607);
    EXPECT_FALSE(auto_.Weg_frei('R', 607, 418, 1));
    EXPECT_TRUE(auto_.Weg_frei('R', 606, 418, 1));
}

// The kerb line below the road is a wall; the white lane marking above the start place is not.
TEST_F(RealField, KerbBlocksLaneMarkingDoesNot)
{
    TAutomotion auto_(12, 418, feld.sprite());
    auto_.Fahren('U', 5);
    EXPECT_EQ(auto_.GetY(), 418);
    auto_.Fahren('O', 5);
    EXPECT_EQ(auto_.GetY(), 413);
}
