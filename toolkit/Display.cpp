// Whether the session's display answers, asked before Qt opens it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Display.h"

#include "toolkit/Monitors.h"

#include <X11/Xauth.h>
#include <xcb/xcb.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <netdb.h>
#include <poll.h>
#include <string>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace tk {

namespace {

// A descriptor closed when it goes out of scope, unless released.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// What libxcb and malloc hand out, freed when it goes out of scope.
template <class T>
std::unique_ptr<T, decltype(&std::free)> owned(T* p)
{
    return {p, &std::free};
}

// The address of this machine's Unix socket for a display: its abstract name (a zero byte first) or its file.
struct UnixAddress {
    sockaddr_un address{};
    socklen_t length = 0;
};

UnixAddress xUnixAddress(int number, bool abstract)
{
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number); // far shorter than sun_path
    UnixAddress out;
    out.address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    std::memcpy(out.address.sun_path + offset, path.data(), path.size());
    out.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    return out;
}

bool isLocal(const char* host) { return *host == '\0' || std::strcmp(host, "unix") == 0; }

// The socket to the X server, connected as libxcb connects: this machine's Unix socket (the abstract name
// first, then the file), or TCP to the host's port 6000 + number; -1 when nothing takes the connection.
int connectX(const char* host, int number)
{
    if (isLocal(host)) {
        for (const bool abstract : {true, false}) {
            const UnixAddress a = xUnixAddress(number, abstract);
            Descriptor s(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
            if (s.fd() >= 0 && ::connect(s.fd(), reinterpret_cast<const sockaddr*>(&a.address), a.length) == 0)
                return s.release();
        }
        return -1;
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, std::to_string(6000 + number).c_str(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    for (const addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        Descriptor s(::socket(a->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (s.fd() >= 0 && ::connect(s.fd(), a->ai_addr, a->ai_addrlen) == 0)
            fd = s.release();
    }
    ::freeaddrinfo(found);
    return fd;
}

// The session's cookie for the display, as libxcb finds it: the best entry of the authority file, under this
// machine's name for a local or loopback display, under the host's for another.
using Cookie = std::unique_ptr<Xauth, void (*)(Xauth*)>;

Cookie cookieFor(const char* host, int number)
{
    std::array<char, 256> name{};
    const std::string where(host);
    const bool local = isLocal(host) || where == "localhost" || where.starts_with("127.") || where == "::1";
    if (local && ::gethostname(name.data(), name.size() - 1) != 0)
        return {nullptr, XauDisposeAuth};
    const std::string address = local ? std::string(name.data()) : where;
    const std::string display = std::to_string(number);
    std::array<char*, 1> types{const_cast<char*>("MIT-MAGIC-COOKIE-1")};
    std::array<int, 1> lengths{18};
    return {XauGetBestAuthByAddr(FamilyLocal, static_cast<unsigned short>(address.size()), address.c_str(),
                                 static_cast<unsigned short>(display.size()), display.c_str(),
                                 static_cast<int>(types.size()), types.data(), lengths.data()),
            XauDisposeAuth};
}

// What the probe's child hands back, in one write.
struct Report {
    DisplayAnswer::Kind kind = DisplayAnswer::Kind::Silent;
    double scale = 1;
    std::array<int, 4> screen{}, available{};
    std::array<char, 256> reason{};
};

std::array<int, 4> edges(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
QRect rect(const std::array<int, 4>& e) { return {e[0], e[1], e[2], e[3]}; }

// The probe itself, in the child. A refusal's reason is what libxcb writes to the standard error, which is
// a file in memory here.
Report probe(const char* display)
{
    Report report;
    char* hostName = nullptr;
    int number = 0, screen = 0;
    if (xcb_parse_display(display, &hostName, &number, &screen) == 0)
        return report;
    const auto host = owned(hostName);
    const int fd = connectX(host.get(), number);
    if (fd < 0)
        return report;
    const Cookie cookie = cookieFor(host.get(), number);
    xcb_auth_info_t auth{};
    if (cookie) {
        auth = {cookie->name_length, cookie->name, cookie->data_length, cookie->data};
    }
    const int words = ::memfd_create("reason", MFD_CLOEXEC);
    if (words >= 0)
        ::dup2(words, STDERR_FILENO);
    xcb_connection_t* c = xcb_connect_to_fd(fd, cookie ? &auth : nullptr); // takes fd, closes it on failure
    if (xcb_connection_has_error(c) == 0) {
        report.kind = DisplayAnswer::Kind::Answers;
        xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < screen && roots.rem > 0; ++i)
            xcb_screen_next(&roots);
        const Desktop desktop = roots.rem > 0 ? askDesktop(c, roots.data->root) : Desktop{};
        report.scale = desktop.scale;
        report.screen = edges(desktop.screen);
        report.available = edges(desktop.available);
    } else if (words >= 0 && ::pread(words, report.reason.data(), report.reason.size() - 1, 0) > 0) {
        report.kind = DisplayAnswer::Kind::Refused;
    } else {
        report.kind = DisplayAnswer::Kind::Gone; // taken, then closed without a word
    }
    xcb_disconnect(c);
    return report;
}

} // namespace

DisplayAnswer askX(const QByteArray& display)
{
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0)
        return {};
    Descriptor in(ends[0]), out(ends[1]);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0)
        return {};
    if (child == 0) {
        // Ends with the program, wherever libxcb waits; a write to a server gone away fails instead of killing it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(1);
        ::signal(SIGPIPE, SIG_IGN);
        const Report report = probe(display.constData());
        [[maybe_unused]] const ssize_t written = ::write(out.fd(), &report, sizeof report); // below PIPE_BUF: whole
        ::_exit(0);
    }
    ::close(out.release());
    Report report;
    ssize_t got = 0;
    do
        got = ::read(in.fd(), &report, sizeof report);
    while (got < 0 && errno == EINTR);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (got != static_cast<ssize_t>(sizeof report))
        return {};
    report.reason.back() = '\0';
    return {report.kind,
            QString::fromLocal8Bit(report.reason.data()).trimmed(),
            {report.scale, rect(report.screen), rect(report.available)}};
}

ListeningAddress prepareListening(const QByteArray& display)
{
    ListeningAddress out;
    char* hostName = nullptr;
    int number = 0;
    if (xcb_parse_display(display.constData(), &hostName, &number, nullptr) == 0)
        return out;
    const auto host = owned(hostName);
    if (isLocal(host.get())) {
        // The file, which Xvfb and Xorg both make; a server with an abstract name alone is judged by that name.
        const bool file = ::access(xUnixAddress(number, false).address.sun_path, F_OK) == 0;
        const UnixAddress a = xUnixAddress(number, !file);
        static_assert(sizeof a.address <= sizeof out.bytes);
        out.family = AF_UNIX;
        out.length = a.length;
        std::memcpy(out.bytes.data(), &a.address, sizeof a.address);
        return out;
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.get(), std::to_string(6000 + number).c_str(), &hints, &found) == 0 && found
        && found->ai_addrlen <= out.bytes.size()) {
        out.family = found->ai_family;
        out.length = found->ai_addrlen;
        std::memcpy(out.bytes.data(), found->ai_addr, found->ai_addrlen);
    }
    if (found)
        ::freeaddrinfo(found);
    return out;
}

bool listening(const ListeningAddress& address)
{
    // Only calls that a signal handler may make: socket, connect, poll, getsockopt, close.
    if (address.family == 0)
        return true; // not known: not judged gone
    const int fd = ::socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true;
    bool there = ::connect(fd, reinterpret_cast<const sockaddr*>(address.bytes.data()), address.length) == 0;
    if (!there && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof error;
        there = ::poll(&p, 1, 1000) > 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    } else if (!there && errno == EAGAIN) {
        there = true; // a full queue: someone listens
    }
    ::close(fd);
    return there;
}

DisplayAnswer askWayland(const QByteArray& name, const QByteArray& runtimeDir)
{
    const QByteArray socket = name.isEmpty() ? QByteArray("wayland-0") : name;
    if (!socket.startsWith('/') && runtimeDir.isEmpty())
        return {};
    const QByteArray path = socket.startsWith('/') ? socket : runtimeDir + '/' + socket;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
        return {};
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const Descriptor s(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (s.fd() < 0 || ::connect(s.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return {};
    // wl_display.sync (object 1, opcode 0, 12 bytes) with the new callback object 2: the compositor answers
    // with the callback's "done" event.
    const std::array<std::uint32_t, 3> sync{1, 12U << 16, 2};
    if (::send(s.fd(), sync.data(), sizeof sync, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof sync))
        return {};
    std::array<char, 8> done{};
    ssize_t got = 0;
    do
        got = ::recv(s.fd(), done.data(), done.size(), MSG_WAITALL);
    while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(done.size()))
        return {};
    return {DisplayAnswer::Kind::Answers, {}, {}};
}

} // namespace tk
