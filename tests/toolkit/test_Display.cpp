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
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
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

// An X server of the test's own on a Unix socket that answers the connection set-up with one reply, written
// byte by byte from the protocol: status 0 (failed) with its reason after the eight-byte head, or 2
// (authenticate) with its reason in the additional data. Either turns the game away with the server's words;
// neither is an answer to open a window on.
TEST(Display, AnXServersRefusalAndItsDemandToAuthenticateAreBothRefusals)
{
    struct Case {
        const char* what;
        unsigned char status;
        QByteArray reason;
    };
    const Case cases[] = {
        {"failed", 0, "No protocol specified"},
        {"authenticate", 2, "XDM-AUTHORIZATION-1 needed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("x")));
        const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
        ASSERT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(server, 1), 0);
        QByteArray reply(8, '\0');
        reply[0] = static_cast<char>(c.status);
        const QByteArray padded = c.reason + QByteArray((4 - c.reason.size() % 4) % 4, '\0');
        if (c.status == 0) {
            reply[1] = static_cast<char>(c.reason.size());
        }
        reply[2] = 11; // protocol 11.0
        reply[6] = static_cast<char>(padded.size() / 4);
        reply += padded;
        std::thread answer([&] {
            const int client = ::accept(server, nullptr, nullptr);
            std::array<char, 12> head{};
            [[maybe_unused]] const ssize_t got = ::recv(client, head.data(), head.size(), MSG_WAITALL);
            [[maybe_unused]] const ssize_t sent = ::send(client, reply.constData(), reply.size(), 0);
            ::close(client);
        });
        const tk::DisplayAnswer asked = tk::askX(path + ":0", tk::Patience{std::chrono::seconds(10)});
        answer.join();
        ::close(server);
        EXPECT_EQ(asked.kind, tk::DisplayAnswer::Kind::Refused);
        EXPECT_EQ(asked.reason, QString::fromLatin1(c.reason));
    }
}

// An Xvfb of its own, whose root window gets the resources and the work area a desktop would set.
TEST(Display, AnXServerTellsItsScaleScreenAndFreeAreaBeforeQtOpensIt)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "no Xvfb";
    QProcess server;
    server.start(xvfb,
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray number;
    while (!number.contains('\n') && server.waitForReadyRead(10000))
        number += server.readAllStandardOutput();
    ASSERT_FALSE(number.trimmed().isEmpty()) << "Xvfb did not start";
    const QByteArray display = ":" + number.trimmed();
    const tk::Patience patience{std::chrono::seconds(10)};

    // A bare server: scale 1, the whole screen free.
    const tk::DisplayAnswer bare = tk::askX(display, patience);
    ASSERT_EQ(bare.kind, tk::DisplayAnswer::Kind::Answers);
    EXPECT_DOUBLE_EQ(bare.desktop.scale, 1);
    EXPECT_EQ(bare.desktop.screen, QRect(0, 0, 1366, 768));
    EXPECT_EQ(bare.desktop.available, QRect(0, 0, 1366, 768));

    // The resources and a work area with a panel of 32 at the top, set on a connection kept open (the server
    // forgets them when its last client goes).
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const char resources[] = "Xcursor.size:\t24\nXft.dpi:\t120\n";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 8,
                        std::strlen(resources), resources);
    const char name[] = "_NET_WORKAREA";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    ASSERT_NE(atom, nullptr);
    const std::uint32_t area[] = {0, 32, 1366, 736, 0, 0, 10, 10}; // the first desktop's counts
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_CARDINAL, 32, 8, area);
    std::free(atom);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // all of it done
    const tk::DisplayAnswer dressed = tk::askX(display + ".0", patience);
    ASSERT_EQ(dressed.kind, tk::DisplayAnswer::Kind::Answers);
    EXPECT_DOUBLE_EQ(dressed.desktop.scale, 1.25);
    EXPECT_EQ(dressed.desktop.screen, QRect(0, 0, 1366, 768));
    EXPECT_EQ(dressed.desktop.available, QRect(0, 32, 1366, 736));
    // A screen the server does not have tells nothing of a desktop.
    EXPECT_TRUE(tk::askX(display + ".1", patience).desktop.screen.isEmpty());
    xcb_disconnect(c);
    server.terminate();
    server.waitForFinished();
}

} // namespace
