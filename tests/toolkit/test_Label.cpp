// Labels: sized to their text, or held within a width and cut short there with the text kept whole.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixture.h"
#include "support/Frames.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

using tk::Kind;

const QString kLang = QStringLiteral("WWWWWWWWWWWWWWWWWWWW");

// The rightmost column in the label's rows where the window shows anything but its background; -1 if none.
int rightmostInk(TestWindow& t, const tk::Label& label)
{
    const QImage image = t.render();
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    int rightmost = -1;
    for (int y = label.top(); y < label.top() + label.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                rightmost = std::max(rightmost, x);
    return rightmost;
}

} // namespace

TEST(Label, WithinItsWidthALongTextIsCutShortAndKeptWhole)
{
    TestWindow t{{.kind = Kind::Label, .name = "l", .left = 10, .top = 5, .content = "", .font = {.height = 13}}};
    auto& label = t.window.find<tk::Label>("l");
    label.setText(kLang);
    const int whole = label.width();
    ASSERT_GT(whole, 92) << "the text must be wider than the limit for this test to mean anything";
    EXPECT_GT(rightmostInk(t, label), 10 + 92);

    label.setMaxWidth(92);
    EXPECT_EQ(label.text(), kLang);
    EXPECT_LE(label.width(), 92);
    EXPECT_GT(label.width(), 92 / 2);
    const int ink = rightmostInk(t, label);
    EXPECT_LT(ink, 10 + 92);
    EXPECT_GT(ink, 10 + 92 / 2) << "the start of the text is still shown";

    // Shorter texts keep their own width; a longer one is cut again.
    struct Case {
        QString text;
        bool cut;
    };
    const Case cases[] = {{QStringLiteral("Anna"), false}, {QString(), false}, {kLang + kLang, true}};
    for (const Case& c : cases) {
        label.setText(c.text);
        EXPECT_EQ(label.text(), c.text);
        if (c.cut)
            EXPECT_LE(label.width(), 92) << c.text.toStdString();
        else
            EXPECT_EQ(label.width(), QFontMetrics(tk::makeFont({.height = 13})).horizontalAdvance(c.text))
                << c.text.toStdString();
        EXPECT_LT(rightmostInk(t, label), 10 + 92) << c.text.toStdString();
    }

    // Without the limit the label grows with its text again.
    label.setText(kLang);
    label.setMaxWidth(0);
    EXPECT_EQ(label.width(), whole);
    EXPECT_GT(rightmostInk(t, label), 10 + 92);
}

// On screen: cutting a shown label short clears what its longer text covered.
TEST(Label, CuttingAShownLabelShortClearsWhatItCoveredBefore)
{
    TestWindow t{{.kind = Kind::Label, .name = "l", .left = 10, .top = 5, .content = "", .font = {.height = 13}}};
    auto& label = t.window.find<tk::Label>("l");
    label.setText(kLang);
    PaintWatch watch(t.window);
    t.window.show();
    ASSERT_TRUE(watch.waitForNext());
    const QColor background = tk::qtWidget(t.window).palette().color(QPalette::Button);
    const auto inkBetween = [&](int from, int to) {
        const QImage shown = onScreen(t.window);
        for (int x = from; x < to; ++x)
            for (int y = label.top(); y < label.top() + label.height(); ++y)
                if (shown.pixelColor(x, y) != background)
                    return true;
        return false;
    };
    ASSERT_TRUE(inkBetween(10 + 60, 10 + 120)) << "the whole text is shown first";

    label.setMaxWidth(50);
    ASSERT_TRUE(watch.waitForNext());
    EXPECT_TRUE(inkBetween(10, 10 + 50));
    EXPECT_FALSE(inkBetween(10 + 50, 200));
}
