// What a window's frames show after its controls change: the same pixels as a fresh paint of the same state.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Frames.h"
#include "toolkit/Window.h"

#include <QApplication>
#include <QBackingStore>
#include <QPainter>
#include <QPalette>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using tk::Kind;

constexpr QRgb kKey = 0xFF00FF00; // the keyed figure's see-through colour

// A picture whose every pixel differs from its neighbours, so that a part drawn from the wrong place shows.
QImage pattern(int w, int h, int seed)
{
    QImage picture(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, qRgb((x * 7 + seed) % 256, (y * 11 + seed) % 256, (x * 3 + y * 5) % 256));
    return picture;
}

// A figure with see-through holes: the key colour in its bottom-left corner and in a checker of cells.
QImage keyed(int w, int h, int seed)
{
    QImage picture = pattern(w, h, seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x / 4 + y / 4) % 2 == 1 || (x < 3 && y >= h - 3))
                picture.setPixel(x, y, kKey);
    return picture;
}

// A picture as a transparent sprite shows it, made here: the key colour see-through, the rest opaque.
QImage seeThrough(const QImage& picture)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if (picture.pixel(x, y) == kKey)
                out.setPixel(x, y, 0);
    return out;
}

// A small game window: a field with the panel beside it, figures over the field, a label and a bevel on the
// panel, and a game-over picture, hidden, over the field and the panel.
struct Scene {
    tk::Window window{tk::WindowFrame{{0, 0}, {200, 160}, QStringLiteral("Paint"), {}}, nullptr};

    Scene()
    {
        constexpr tk::SpriteLook kKeyed{.autoSize = false, .transparent = true};
        const tk::ControlSpec controls[] = {
            {.kind = Kind::Sprite, .name = "field", .left = 0, .top = 0, .width = 120, .height = 100},
            {.kind = Kind::Sprite, .name = "car", .left = 10, .top = 10, .width = 20, .height = 20, .look = kKeyed},
            {.kind = Kind::Sprite, .name = "box", .left = 60, .top = 60, .width = 24, .height = 16},
            {.kind = Kind::Sprite, .name = "walker", .left = 40, .top = 40, .width = 20, .height = 20, .look = kKeyed},
            {.kind = Kind::Bevel, .name = "bevel", .left = 130, .top = 10, .width = 60, .height = 50},
            {.kind = Kind::Label, .name = "label", .left = 136, .top = 20, .content = "12", .font = {.height = 13}},
            {.kind = Kind::Sprite, .name = "over", .left = 20, .top = -5, .width = 150, .height = 60, .visible = false},
        };
        window.build(controls);
        give("field", pattern(120, 100, 0));
        give("car", keyed(20, 20, 90));
        give("box", pattern(24, 16, 170));
        give("walker", keyed(20, 20, 40));
    }

    // Gives a sprite its picture, and the oracle the picture as the sprite is to show it.
    void give(const char* name, const QImage& picture)
    {
        const bool see = std::string_view(name) == "car" || std::string_view(name) == "walker";
        sprite(name).setDrawnPicture(see ? tk::keyedOut(picture) : picture);
        for (auto& [sprite, shown] : pictures)
            if (std::string_view(sprite) == name)
                shown = see ? seeThrough(picture) : picture;
    }

    tk::Sprite& sprite(const char* name) { return window.find<tk::Sprite>(name); }
    // The sprites over the field in creation order, with the pictures they show.
    std::vector<std::pair<const char*, QImage>> pictures{
        {"field", {}}, {"car", {}}, {"box", {}}, {"walker", {}}, {"over", {}}};
    tk::Label& label() { return window.find<tk::Label>("label"); }
};

// What the window's frames have left in its backing store, in device pixels: what the screen is sent.
QImage shownPixels(tk::Window& window)
{
    QPaintDevice* device = tk::qtWidget(window).backingStore()->paintDevice();
    if (device->devType() != QInternal::Image)
        return {};
    return static_cast<QImage*>(device)->convertToFormat(QImage::Format_RGB32);
}

// A fresh paint of the whole window into an image of its device pixels, on black: what the window's paint
// leaves unpainted stays black.
QImage freshPaint(tk::Window& window)
{
    const qreal ratio = tk::qtWidget(window).devicePixelRatio();
    QImage image((QSizeF(tk::qtWidget(window).size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    tk::qtWidget(window).render(&image);
    return image;
}

// The field's part of the window as the scene's pictures themselves make it, drawn by Qt's own scaling whole,
// each clipped to its sprite, in creation order: an oracle that owes nothing to the window's paint.
QImage fromThePictures(Scene& scene, qreal ratio)
{
    const QRect field(0, 0, 120, 100);
    QImage image((QSizeF(field.size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter painter(&image);
    for (const auto& [name, picture] : scene.pictures) {
        const tk::Sprite& sprite = scene.sprite(name);
        if (!sprite.visible())
            continue;
        painter.setClipRect(sprite.geometry());
        painter.drawImage(sprite.geometry().topLeft(), picture);
    }
    return image;
}

// Where two pictures differ first, or empty when they are the same pixel for pixel.
std::string firstDifference(const QImage& shown, const QImage& fresh)
{
    if (shown.size() != fresh.size())
        return QStringLiteral("size %1x%2, fresh %3x%4")
            .arg(shown.width())
            .arg(shown.height())
            .arg(fresh.width())
            .arg(fresh.height())
            .toStdString();
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != fresh.pixel(x, y))
                return QStringLiteral("device pixel %1,%2: shown %3, fresh %4")
                    .arg(x)
                    .arg(y)
                    .arg(shown.pixel(x, y), 8, 16)
                    .arg(fresh.pixel(x, y), 8, 16)
                    .toStdString();
    return {};
}

struct Case {
    const char* what;
    // Each step makes its changes; a frame is painted after each.
    std::vector<std::function<void(Scene&)>> steps;
};

std::vector<Case> cases()
{
    auto moveBy = [](const char* name, int dx, int dy) {
        return [=](Scene& s) {
            tk::Sprite& sprite = s.sprite(name);
            sprite.setTop(sprite.top() + dy);
            sprite.setLeft(sprite.left() + dx);
        };
    };
    std::vector<std::function<void(Scene&)>> stepsRight;
    for (int i = 0; i < 6; ++i)
        stepsRight.push_back(moveBy("car", 1, 0));
    return {
        {"a keyed figure stepping one pixel at a time over the field", stepsRight},
        {"a keyed figure moving diagonally under a later one and over an opaque one",
         {moveBy("car", 7, 9), moveBy("car", 9, 7), moveBy("car", 8, 8), moveBy("car", 8, 8)}},
        {"a keyed figure leaving the field for the bare background and coming back",
         {moveBy("walker", 50, 30), moveBy("walker", 30, 20), moveBy("walker", -40, -25)}},
        {"an opaque sprite moving half off the field, beside another",
         {moveBy("box", 30, 20), moveBy("box", 20, 5), moveBy("box", -3, -2)}},
        {"a figure hidden and shown again",
         {[](Scene& s) { s.sprite("walker").setVisible(false); },
          [](Scene& s) { s.sprite("walker").setVisible(true); }}},
        {"two figures moved and one hidden between two frames", {[](Scene& s) {
             s.sprite("car").setLeft(50);
             s.sprite("car").setLeft(90);
             s.sprite("walker").setTop(75);
             s.sprite("box").setVisible(false);
         }}},
        {"a figure stepping diagonally twice between two frames: its places merged into one rectangle with "
         "corners that neither covers",
         {[=](Scene& s) {
             moveBy("car", 3, 2)(s);
             moveBy("car", 3, 2)(s);
         }}},
        {"two figures whose places overlap, moved between two frames", {[](Scene& s) {
             s.sprite("car").setLeft(12);
             s.sprite("car").setTop(11);
             s.sprite("walker").setLeft(20);
             s.sprite("walker").setTop(18);
         }}},
        {"a label's text growing and shrinking on the panel",
         {[](Scene& s) { s.label().setText(QStringLiteral("12345")); },
          [](Scene& s) { s.label().setText(QStringLiteral("7")); }, [](Scene& s) { s.label().setText(QString()); }}},
        {"a figure's picture replaced", {[](Scene& s) { s.give("walker", keyed(20, 20, 200)); }}},
        {"the game-over picture shown over the field and the panel, then gone",
         {[](Scene& s) {
              s.give("over", pattern(150, 60, 77));
              s.sprite("over").setVisible(true);
          },
          moveBy("walker", 3, -4), [](Scene& s) { s.sprite("over").setVisible(false); }}},
    };
}

// Each frame shows what a fresh paint of the same state shows, and over the field what the pictures themselves
// make of it, at device pixel ratios 1 and 2 and between whole numbers (1.5 is what 150 % on a 1920 x 1080
// screen gets), where a picture's edges fall inside device pixels.
TEST(Paint, EachFrameShowsWhatAFreshPaintOfTheSameStateShows)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const char* scale : {"1", "2", "1.5", "1.25"}) {
        SCOPED_TRACE(scale);
        qputenv("QT_SCALE_FACTOR", scale);
        int argc = 1;
        char name[] = "test_paint";
        char* argv[] = {name, nullptr};
        QApplication app(argc, argv);
        for (const Case& c : cases()) {
            SCOPED_TRACE(c.what);
            Scene scene;
            PaintWatch watch(scene.window);
            scene.window.show();
            ASSERT_TRUE(watch.waitForNext());
            ASSERT_EQ(tk::qtWidget(scene.window).devicePixelRatio(), QByteArray(scale).toDouble());
            // The fresh paint itself: the bare panel in the background colour, the field where it lies.
            const QImage first = freshPaint(scene.window);
            const qreal ratio = tk::qtWidget(scene.window).devicePixelRatio();
            EXPECT_EQ(first.pixel(QPoint(195, 155) * ratio),
                      tk::qtWidget(scene.window).palette().color(QPalette::Button).rgb());
            EXPECT_EQ(first.pixel(QPoint(100, 90) * ratio), pattern(120, 100, 0).pixel(100, 90));
            EXPECT_EQ(firstDifference(shownPixels(scene.window), first), "") << "the first frame";
            const QRect field(QPoint(0, 0), (QSizeF(120, 100) * ratio).toSize());
            EXPECT_EQ(firstDifference(shownPixels(scene.window).copy(field), fromThePictures(scene, ratio)), "")
                << "the first frame's field";
            for (std::size_t i = 0; i < c.steps.size(); ++i) {
                c.steps[i](scene);
                scene.window.paintPending();
                EXPECT_EQ(firstDifference(shownPixels(scene.window), freshPaint(scene.window)), "")
                    << "after step " << i + 1;
                EXPECT_EQ(firstDifference(shownPixels(scene.window).copy(field), fromThePictures(scene, ratio)), "")
                    << "the field after step " << i + 1;
            }
        }
    }
    qunsetenv("QT_SCALE_FACTOR");
}

} // namespace
