// Real windows on small offscreen screens: each opens at its fixed place when it fits, else just inside.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/WidgetAccess.h"

#include "toolkit/Window.h"
#include <QWidget>
#include <QWindow>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// An application on one offscreen screen of the given size, with or without window frames, optionally
// scaled; it puts the environment back as it was.
class Screen {
public:
    Screen(int width, int height, bool frames, const char* scale = nullptr)
        : platform_(qgetenv("QT_QPA_PLATFORM")), scale_(qgetenv("QT_SCALE_FACTOR"))
    {
        const QString config = dir_.filePath(QStringLiteral("screen.json"));
        QFile file(config);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"({"windowFrameMargins": %1, "screens": [{"name": "klein", "x": 0, "y": 0,
                   "width": %2, "height": %3, "logicalDpi": 96, "logicalBaseDpi": 96}]})")
                       .arg(frames ? "true" : "false")
                       .arg(width)
                       .arg(height)
                       .toUtf8());
        file.close();
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.toLocal8Bit());
        if (scale)
            qputenv("QT_SCALE_FACTOR", scale);
        else
            qunsetenv("QT_SCALE_FACTOR");
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    ~Screen()
    {
        app_.reset();
        restore("QT_QPA_PLATFORM", platform_);
        restore("QT_SCALE_FACTOR", scale_);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
    QScreen* primary() const { return QGuiApplication::primaryScreen(); }

private:
    static void restore(const char* name, const QByteArray& value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QTemporaryDir dir_;
    QByteArray platform_, scale_;
    int argc_ = 1;
    char name_[5] = "test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// Runs events until the condition holds or three seconds have passed; the condition's last value.
bool waitFor(const std::function<bool()>& condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Long enough for the window to settle, once its real frame is known.
void settle()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(Screen, AWindowThatFitsOpensAtItsFixedPlace)
{
    Screen screen(640, 400, true);
    ASSERT_EQ(screen.available(), QRect(0, 0, 640, 400));
    tk::Window window({.place = {100, 50}, .clientSize = {200, 100}, .caption = QStringLiteral("Passt")}, nullptr);
    window.show();
    settle();
    EXPECT_NE(tk::qtWidget(window).frameGeometry().size(),
              tk::qtWidget(window).size()); // the screen's windows have a frame
    EXPECT_EQ(tk::qtWidget(window).frameGeometry().topLeft(), QPoint(100, 50));
}

TEST(Screen, AWindowReachingPastTheScreenIsMovedJustInside)
{
    Screen screen(640, 400, true);
    tk::Window window({.place = {500, 300}, .clientSize = {300, 200}, .caption = QStringLiteral("Rand")}, nullptr);
    window.show();
    settle();
    const QRect outer = tk::qtWidget(window).frameGeometry();
    EXPECT_TRUE(screen.available().contains(outer)) << outer.x() << "," << outer.y();
    EXPECT_EQ(outer.right(), 639); // moved no further than needed
    EXPECT_EQ(outer.bottom(), 399);
}

TEST(Screen, AWindowLargerThanTheScaledScreenKeepsItsTopLeftCornerOnIt)
{
    // 1200 x 720 at 150 % is a logical screen of 800 x 480, smaller than the game window.
    Screen screen(1200, 720, true, "1.5");
    ASSERT_EQ(screen.available(), QRect(0, 0, 800, 480));
    tk::Window window(
        {.place = {310, 176}, .clientSize = {803, 528}, .caption = QStringLiteral("Spiel"), .outerSize = {811, 558}},
        nullptr);
    window.show();
    settle();
    EXPECT_EQ(tk::qtWidget(window).frameGeometry().topLeft(), QPoint(0, 0));
}

TEST(Screen, AFrameGuessedTooLargeGivesWayToTheRealOneOnceShown)
{
    // No frames on this screen, as without a window manager: the designed frame would not fit at the
    // fixed place, the bare window does exactly.
    Screen screen(640, 400, false);
    tk::Window window(
        {.place = {340, 200}, .clientSize = {300, 200}, .caption = QStringLiteral("Ohne"), .outerSize = {308, 230}},
        nullptr);
    window.show();
    EXPECT_TRUE(waitFor([&] { return tk::qtWidget(window).frameGeometry().topLeft() == QPoint(340, 200); }))
        << tk::qtWidget(window).frameGeometry().x() << "," << tk::qtWidget(window).frameGeometry().y();
    EXPECT_EQ(tk::qtWidget(window).frameGeometry().size(), QSize(300, 200));
}

TEST(Screen, EachShowStartsAgainFromTheFixedPlace)
{
    Screen screen(640, 400, true);
    tk::Window window({.place = {100, 50}, .clientSize = {200, 100}, .caption = QStringLiteral("Wieder")}, nullptr);
    window.show();
    settle();
    tk::qtWidget(window).move(20, 20);
    window.hide();
    window.show();
    settle();
    EXPECT_EQ(tk::qtWidget(window).frameGeometry().topLeft(), QPoint(100, 50));
}

// Below a scale of 1 (75 %, the game window on 640 x 480) window and content are drawn together, the widgets of
// edit fields and buttons too: a picture at the window's right edge and a button lie where the scale puts them,
// nothing cut off and nothing drawn at 100 %.
TEST(Screen, BelowOneTheWholeWindowIsDrawnAtTheScaleItsButtonsToo)
{
    Screen screen(640, 480, false, "0.75");
    tk::Window window({.place = {0, 0}, .clientSize = {400, 300}, .caption = QStringLiteral("Klein")}, nullptr);
    const tk::ControlSpec controls[] = {
        {.kind = tk::Kind::Sprite, .name = "rand", .left = 380, .top = 0, .width = 20, .height = 300},
        {.kind = tk::Kind::Button, .name = "ok", .left = 100, .top = 200, .width = 80, .height = 40, .content = "OK"},
    };
    window.build(controls);
    QImage blue(20, 300, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    window.find<tk::Sprite>("rand").setDrawnPicture(blue);
    window.show();
    ASSERT_TRUE(waitFor([&] { return tk::qtWidget(window).windowHandle()->isExposed(); }));
    settle();
    const QImage shown =
        screen.primary()->grabWindow(tk::qtWidget(window).winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(300, 225));
    const QColor background = tk::qtWidget(window).palette().color(QPalette::Button);
    EXPECT_EQ(shown.pixelColor(292, 100), QColor(Qt::blue)) << "the picture at the right edge, at 75 %";
    EXPECT_EQ(shown.pixelColor(280, 100), background) << "left of it";
    // The button's face inside its place at 75 % (75..135, 150..180), nothing of it at its place at 100 %.
    int face = 0;
    for (int x = 80; x < 130; ++x)
        face += shown.pixelColor(x, 165) != background;
    EXPECT_GT(face, 0) << "the button is drawn where the scale puts it";
    EXPECT_EQ(shown.pixelColor(170, 220), background) << "and not where it would stand at 100 %";
}

} // namespace
