// Whether the session's display answers, asked before Qt opens it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Display.h"

#include "toolkit/Monitors.h"
#include "toolkit/StartGuard.h"

#include <X11/Xauth.h>
#include <xcb/xcb.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <netdb.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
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

} // namespace

DisplayAnswer askX(const QByteArray& display)
{
    char* hostName = nullptr;
    int number = 0;
    int screen = 0;
    if (xcb_parse_display(display.constData(), &hostName, &number, &screen) == 0)
        return {};
    const auto host = owned(hostName);
    const int fd = connectX(host.get(), number);
    if (fd < 0)
        return {};
    const Cookie cookie = cookieFor(host.get(), number);
    xcb_auth_info_t auth{};
    if (cookie)
        auth = {cookie->name_length, cookie->name, cookie->data_length, cookie->data};
    // libxcb writes a refusing server's reason on stderr itself: it is taken from there for the game's own line.
    StderrAside aside;
    auto c = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>(
        xcb_connect_to_fd(fd, cookie ? &auth : nullptr), &xcb_disconnect); // takes fd, closes it on failure
    if (xcb_connection_has_error(c.get()) != 0) {
        QByteArray said = aside.take();
        if (const qsizetype end = said.indexOf('\0'); end >= 0)
            said.truncate(end); // libxcb writes the reason as the server padded it, with zero bytes
        const QString reason = QString::fromLocal8Bit(said).trimmed();
        // Taken, then closed without a word: the display went away.
        return {reason.isEmpty() ? DisplayAnswer::Kind::Gone : DisplayAnswer::Kind::Refused, reason, {}, {}};
    }
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(c.get()));
    for (int i = 0; i < screen && roots.rem > 0; ++i)
        xcb_screen_next(&roots);
    const Desktop desktop = roots.rem > 0 ? askDesktop(c.get(), roots.data->root) : Desktop{};
    return {DisplayAnswer::Kind::Answers, {}, desktop, {c.release(), &xcb_disconnect}};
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
    // Taken, then closed without the answer: the compositor went away.
    DisplayAnswer gone{DisplayAnswer::Kind::Gone, {}, {}, {}};
    const std::array<std::uint32_t, 3> sync{1, 12U << 16, 2};
    if (::send(s.fd(), sync.data(), sizeof sync, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof sync))
        return gone;
    std::array<char, 8> done{};
    ssize_t got = 0;
    do
        got = ::recv(s.fd(), done.data(), done.size(), MSG_WAITALL);
    while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(done.size()))
        return gone;
    return {DisplayAnswer::Kind::Answers, {}, {}, {}};
}

} // namespace tk
