// The display asked before Qt opens it: the desktop's scale and free area as an X server tells them, and an X
// server's refusals.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Display.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <array>
#include <cstddef>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <xcb/xcb.h>

namespace {

TEST(Display, TheDesktopsScaleIsXftDpiOver96)
{
    struct Case {
        const char* resources;
        double scale;
    };
    const Case cases[] = {
        {"Xft.dpi:\t120\n", 1.25},
        {"Xcursor.size:\t24\nXft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 2},
        {"Xft.dpi: 144", 1.5},
        {"Xft.dpi:\t125\n", 125.0 / 96},
        {"", 1},
        {"Xcursor.size:\t24\n", 1},
        {"Xft.dpiX:\t120\n", 1},
        {"!Xft.dpi:\t120\n", 1},
        {"Xft.dpi:\tviel\n", 1},
        {"Xft.dpi:\t0\n", 1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(tk::scaleFromResources(c.resources), c.scale) << c.resources;
}

// An X server of the test's own under a free display number's abstract socket name (no file is left behind),
// answering the connection set-up once with the bytes given, written byte by byte from the protocol, then
// closing; or closing at once without a word where they are empty.
class OneAnswer {
public:
    explicit OneAnswer(QByteArray reply) : reply_(std::move(reply))
    {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        for (number_ = 3000 + static_cast<int>(::getpid() % 3000); number_ < 6000; ++number_) {
            const QByteArray name = "/tmp/.X11-unix/X" + QByteArray::number(number_);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path + 1, name.constData(), static_cast<std::size_t>(name.size()));
            const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), length) == 0 && ::listen(fd_, 1) == 0)
                break;
        }
        answer_ = std::thread([this] {
            const int client = ::accept(fd_, nullptr, nullptr);
            std::array<char, 12> head{};
            if (!reply_.isEmpty() && ::recv(client, head.data(), head.size(), MSG_WAITALL) == 12) [[maybe_unused]]
                const ssize_t sent = ::send(client, reply_.constData(), reply_.size(), MSG_NOSIGNAL);
            ::close(client);
        });
    }
    ~OneAnswer()
    {
        answer_.join();
        ::close(fd_);
    }
    OneAnswer(const OneAnswer&) = delete;
    OneAnswer& operator=(const OneAnswer&) = delete;
    QByteArray display() const { return ":" + QByteArray::number(number_); }

private:
    QByteArray reply_;
    int fd_ = -1;
    int number_ = 0;
    std::thread answer_;
};

// The set-up's reply: status 0 (failed) with its reason after the eight-byte head, or 2 (authenticate) with
// its reason in the additional data.
QByteArray setupReply(unsigned char status, const QByteArray& reason)
{
    QByteArray reply(8, '\0');
    reply[0] = static_cast<char>(status);
    const QByteArray padded = reason + QByteArray((4 - reason.size() % 4) % 4, '\0');
    if (status == 0)
        reply[1] = static_cast<char>(reason.size());
    reply[2] = 11; // protocol 11.0
    reply[6] = static_cast<char>(padded.size() / 4);
    return reply + padded;
}

// A refusal and a demand to authenticate both turn the game away with the server's words (which libxcb writes to
// the standard error: the test's own stays empty); a server that takes the connection and closes it unanswered has
// gone away. Neither is an answer to open a window on.
TEST(Display, AnXServersRefusalOrDemandToAuthenticateIsToldInItsWordsAndOneClosingUnansweredHasGone)
{
    struct Case {
        const char* what;
        QByteArray reply;
        tk::DisplayAnswer::Kind kind;
        QString reason;
    };
    const Case cases[] = {
        {"failed", setupReply(0, "No protocol specified"), tk::DisplayAnswer::Kind::Refused,
         QStringLiteral("No protocol specified")},
        {"authenticate", setupReply(2, "XDM-AUTHORIZATION-1 needed"), tk::DisplayAnswer::Kind::Refused,
         QStringLiteral("XDM-AUTHORIZATION-1 needed")},
        {"closed unanswered", {}, tk::DisplayAnswer::Kind::Gone, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OneAnswer server(c.reply);
        testing::internal::CaptureStderr();
        const tk::DisplayAnswer asked = tk::askX(server.display());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(asked.kind, c.kind);
        EXPECT_EQ(asked.reason, c.reason);
    }
    // Nothing at a display's address is silence.
    EXPECT_EQ(tk::askX(":59999").kind, tk::DisplayAnswer::Kind::Silent);
}

// Asks the server for an atom's number, making it.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// An Xvfb of its own, whose root window gets the resources, the work area and the RandR monitors a desktop
// would set: the scale, and the monitor the windows open on with its part free of panels.
TEST(Display, AnXServerTellsItsScaleTheMonitorToOpenOnAndItsFreeAreaBeforeQtOpensIt)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString randr = QStandardPaths::findExecutable(QStringLiteral("xrandr"));
    if (xvfb.isEmpty() || randr.isEmpty())
        GTEST_SKIP() << "no Xvfb or xrandr";
    // Ended however the test ends, a failed assertion included.
    struct Server : QProcess {
        ~Server() override
        {
            terminate();
            waitForFinished();
        }
    } server;
    server.start(xvfb,
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("3200x1080x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray number;
    while (!number.contains('\n') && server.waitForReadyRead(10000))
        number += server.readAllStandardOutput();
    ASSERT_FALSE(number.trimmed().isEmpty()) << "Xvfb did not start";
    const QByteArray display = ":" + number.trimmed();

    // A bare server: scale 1, its one output's monitor, the whole screen, free.
    const tk::DisplayAnswer bare = tk::askX(display);
    ASSERT_EQ(bare.kind, tk::DisplayAnswer::Kind::Answers);
    EXPECT_DOUBLE_EQ(bare.desktop.scale, 1);
    EXPECT_EQ(bare.desktop.screen, QRect(0, 0, 3200, 1080));
    EXPECT_EQ(bare.desktop.available, QRect(0, 0, 3200, 1080));

    // The resources, a work area with a panel of 32 at the top, and two monitors, set on a connection kept open
    // (the server forgets them when its last client goes): 1280 x 720 on the left and 1920 x 1080 beside it,
    // besides the monitor of the screen's one output, which RandR names first.
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> kept(xcb_connect(display.constData(), nullptr),
                                                                            &xcb_disconnect);
    xcb_connection_t* c = kept.get();
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const char resources[] = "Xcursor.size:\t24\nXft.dpi:\t192\n";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 8,
                        std::strlen(resources), resources);
    const std::uint32_t area[] = {0, 32, 3200, 1048, 0, 0, 10, 10}; // the first desktop's counts
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom(c, "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 32, 8, area);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // all of it done
    // As a desktop's own tool sets them (libxcb's SetMonitor request was seen to be dropped now and then); the
    // server takes a monitor's name only once.
    const auto xrandr = [&](const QStringList& arguments) {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        tool.setProcessEnvironment(environment);
        tool.start(randr, arguments);
        return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    };
    const auto setMonitor = [&](const char* name, const char* geometry, bool primary) {
        xrandr({QStringLiteral("--delmonitor"), QLatin1String(name)});
        EXPECT_TRUE(xrandr({QStringLiteral("--setmonitor"), QLatin1String(primary ? "*" : "") + QLatin1String(name),
                            QLatin1String(geometry), QStringLiteral("none")}))
            << name;
    };
    struct Case {
        const char* what;
        bool leftPrimary, rightPrimary;
        QRect screen, available;
    };
    const Case cases[] = {
        {"the right one primary", false, true, {1280, 0, 1920, 1080}, {1280, 32, 1920, 1048}},
        {"the left one primary", true, false, {0, 0, 1280, 720}, {0, 32, 1280, 688}},
    };
    for (const Case& m : cases) {
        SCOPED_TRACE(m.what);
        setMonitor("links", "1280/339x720/191+0+0", m.leftPrimary);
        setMonitor("rechts", "1920/508x1080/286+1280+0", m.rightPrimary);
        const tk::DisplayAnswer dressed = tk::askX(display + ".0");
        ASSERT_EQ(dressed.kind, tk::DisplayAnswer::Kind::Answers);
        EXPECT_DOUBLE_EQ(dressed.desktop.scale, 2);
        EXPECT_EQ(dressed.desktop.screen, m.screen);
        EXPECT_EQ(dressed.desktop.available, m.available);
    }
    // A screen the server does not have tells nothing of a desktop.
    EXPECT_TRUE(tk::askX(display + ".1").desktop.screen.isEmpty());
}

} // namespace
