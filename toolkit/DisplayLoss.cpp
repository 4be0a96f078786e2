// Whether the X display has gone away, asked of Qt's own connection and of the display itself.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/DisplayLoss.h"

#include "toolkit/Display.h"
#include "toolkit/StartGuard.h"

#include <X11/Xlib.h>
#include <algorithm>
#include <array>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <xcb/xcb.h>

namespace tk {

namespace {

// The display's address as its clients' sockets name their peer: the Unix socket's path (libxcb connects to
// an X server's abstract name, or to the file of the same name; a Wayland compositor's is a file) or an X
// server's TCP port.
struct ServerAddress {
    bool known = false;
    std::array<char, sizeof(sockaddr_un::sun_path)> path{};
    std::size_t pathLength = 0; // 0: over TCP
    in_port_t port = 0;         // network order
};

QByteArray display;   // the X display's name
bool wayland = false; // a Wayland compositor's, else an X display's
ServerAddress server;
QByteArray lostLine;
int qtsSocket = -1;
// The descriptors' numbers to look at where /proc cannot tell the open ones.
int descriptorLimit = 1024;

constexpr std::array kCrashSignals{SIGSEGV, SIGBUS, SIGABRT};
std::array<struct sigaction, kCrashSignals.size()> previousCrashActions{};
bool crashesWatched = false;

ServerAddress withPath(const QByteArray& path)
{
    ServerAddress out;
    out.known = true;
    out.pathLength = std::min<std::size_t>(static_cast<std::size_t>(path.size()), out.path.size());
    std::memcpy(out.path.data(), path.constData(), out.pathLength);
    return out;
}

// The compositor's socket as libwayland-client finds it: WAYLAND_DISPLAY (a name in XDG_RUNTIME_DIR, or a
// path), "wayland-0" without it. Unknown where the socket is handed over as a descriptor (WAYLAND_SOCKET).
ServerAddress waylandAddress()
{
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return {};
    const QByteArray name =
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? QByteArray("wayland-0") : qgetenv("WAYLAND_DISPLAY");
    if (name.startsWith('/'))
        return withPath(name);
    const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    return folder.isEmpty() ? ServerAddress{} : withPath(folder + '/' + name);
}

ServerAddress x11Address(const QByteArray& name)
{
    ServerAddress out;
    char* host = nullptr;
    int number = 0;
    if (name.isEmpty() || xcb_parse_display(name.constData(), &host, &number, nullptr) == 0)
        return out;
    const bool local = host[0] == '\0' || std::strcmp(host, "unix") == 0;
    std::free(host);
    out.known = true;
    if (!local) {
        out.port = htons(static_cast<in_port_t>(6000 + number));
        return out;
    }
    return withPath("/tmp/.X11-unix/X" + QByteArray::number(number));
}

bool isTheServer(const sockaddr_storage& peer, socklen_t length)
{
    if (peer.ss_family == AF_UNIX && server.pathLength > 0) {
        const auto& address = reinterpret_cast<const sockaddr_un&>(peer);
        const char* name = address.sun_path;
        std::size_t size = length > offsetof(sockaddr_un, sun_path) ? length - offsetof(sockaddr_un, sun_path) : 0;
        if (size > 0 && name[0] == '\0') { // an abstract name: the path after a zero byte
            ++name;
            --size;
        }
        size = ::strnlen(name, size);
        return size == server.pathLength && std::memcmp(name, server.path.data(), size) == 0;
    }
    if (server.pathLength > 0)
        return false;
    if (peer.ss_family == AF_INET)
        return reinterpret_cast<const sockaddr_in&>(peer).sin_port == server.port;
    if (peer.ss_family == AF_INET6)
        return reinterpret_cast<const sockaddr_in6&>(peer).sin6_port == server.port;
    return false;
}

// Calls `each` with every descriptor open now, read from /proc/self/fd with plain system calls (open, getdents64,
// close: a signal handler may make them); false where that cannot be read.
template <typename Each>
bool forEachOpenDescriptor(const Each& each)
{
    const int folder = ::open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    alignas(dirent64) std::array<char, 4096> entries{};
    for (long n = 0; (n = ::syscall(SYS_getdents64, folder, entries.data(), entries.size())) > 0;) {
        for (long at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries.data() + at);
            at += entry->d_reclen;
            int fd = 0;
            const char* digit = entry->d_name;
            for (; *digit >= '0' && *digit <= '9'; ++digit)
                fd = fd * 10 + (*digit - '0');
            if (*digit == '\0' && digit != entry->d_name && fd != folder)
                each(fd);
        }
    }
    ::close(folder);
    return true;
}

bool hungUp(int socket)
{
    pollfd p{socket, POLLRDHUP, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLRDHUP | POLLERR)) != 0;
}

int onXlibBroken(Display*) { endForLostDisplay(); }

void onCrash(int signal)
{
    if (displayHungUp())
        endForLostDisplay();
    // Not the display's doing: the signal goes to the handler there was before (a sanitizer's, or the default),
    // raised again or, for a fault, met again when this handler returns.
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i)
        if (kCrashSignals[i] == signal)
            ::sigaction(signal, &previousCrashActions[i], nullptr);
    ::raise(signal);
}

} // namespace

QString displayLost(const QByteArray& platform)
{
    const bool onWayland = platform.startsWith("wayland");
    return QStringLiteral("Die grafische Sitzung (%1=\"%2\") ist nicht mehr erreichbar: das Spiel endet.")
        .arg(QLatin1String(onWayland ? "WAYLAND_DISPLAY" : "DISPLAY"),
             qEnvironmentVariable(onWayland ? "WAYLAND_DISPLAY" : "DISPLAY"));
}

void watchDisplay(const QByteArray& platform)
{
    wayland = platform.startsWith("wayland");
    display = platform.startsWith("xcb") ? qgetenv("DISPLAY") : QByteArray();
    server = wayland ? waylandAddress() : x11Address(display);
    qtsSocket = -1;
    lostLine = programLine(displayLost(platform));
    rlimit limit{};
    descriptorLimit =
        ::getrlimit(RLIMIT_NOFILE, &limit) == 0 ? static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 1 << 20)) : 1024;
    if (!server.known)
        return;
    if (!wayland)
        XSetIOErrorHandler(onXlibBroken);
    struct sigaction crash {};
    crash.sa_handler = onCrash;
    sigemptyset(&crash.sa_mask);
    crash.sa_flags = 0;
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i)
        ::sigaction(kCrashSignals[i], &crash, &previousCrashActions[i]);
    crashesWatched = true;
}

void displayOpened(int socket)
{
    qtsSocket = socket;
    if (server.known)
        XSetIOErrorHandler(onXlibBroken);
}

void endCrashWatch()
{
    if (!std::exchange(crashesWatched, false))
        return;
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i)
        ::sigaction(kCrashSignals[i], &previousCrashActions[i], nullptr);
}

bool displayHungUp()
{
    if (qtsSocket >= 0)
        return hungUp(qtsSocket);
    if (!server.known)
        return false;
    const auto isQtsAndHungUp = [](int fd) {
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        return ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 && isTheServer(peer, length)
               && hungUp(fd);
    };
    // The open descriptors as /proc tells them (a few dozen), else every number up to the limit.
    bool found = false;
    if (forEachOpenDescriptor([&](int fd) { found = found || isQtsAndHungUp(fd); }))
        return found;
    for (int fd = 0; fd < descriptorLimit && !found; ++fd)
        found = isQtsAndHungUp(fd);
    return found;
}

bool displayAnswers()
{
    if (!server.known)
        return true;
    const DisplayAnswer answer =
        wayland ? askWayland(qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_RUNTIME_DIR")) : askX(display);
    return answer.kind == DisplayAnswer::Kind::Answers;
}

void endForLostDisplay() { endWithLine(lostLine); }

} // namespace tk
