// Whether the session's display answers, asked before Qt opens it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Display.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <X11/Xauth.h>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tk {

namespace {

using Clock = std::chrono::steady_clock;

// A descriptor closed when it goes out of scope.
class Socket {
public:
    explicit Socket(int fd = -1) : fd_(fd) {}
    ~Socket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    Socket(Socket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Socket& operator=(Socket&& other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

// A deadline to give up at, and a moment to tell the player once that the game waits.
class Waiting {
public:
    explicit Waiting(const Patience& patience)
        : giveUp_(Clock::now() + patience.bound),
          noticeAt_(Clock::now() + patience.noticeAfter),
          notice_(patience.notice)
    {}
    // Milliseconds until the next of the two moments, the notice given when its moment has come.
    int nextMs()
    {
        if (!noticed_ && Clock::now() >= noticeAt_) {
            noticed_ = true;
            if (notice_)
                notice_();
        }
        const Clock::time_point next = noticed_ ? giveUp_ : std::min(giveUp_, noticeAt_);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
        return left > 0 ? static_cast<int>(std::min<long long>(left, 1 << 30)) : 0;
    }
    bool over() const { return Clock::now() >= giveUp_; }

private:
    Clock::time_point giveUp_, noticeAt_;
    const std::function<void()>& notice_;
    bool noticed_ = false;
};

// Waits until fd is ready for `events` or the waiting is over.
bool waitFor(int fd, short events, Waiting& waiting)
{
    pollfd p{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&p, 1, waiting.nextMs());
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready == 0 && waiting.over())
            return false;
    }
}

// A non-blocking connect that waits for its completion until the deadline; an invalid socket on failure.
Socket connectTo(const sockaddr* address, socklen_t length, int family, Waiting& deadline)
{
    Socket s(::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (s.fd() < 0)
        return Socket();
    if (::connect(s.fd(), address, length) == 0)
        return s;
    if (errno != EINPROGRESS || !waitFor(s.fd(), POLLOUT, deadline))
        return Socket(); // a Unix socket whose queue is full (EAGAIN) is as good as silent
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
        return Socket();
    return s;
}

// A Unix socket's address; its length 0 when the path does not fit.
struct UnixAddress {
    sockaddr_un address{};
    socklen_t length = 0;
};

UnixAddress unixAddress(const QByteArray& path, bool abstract)
{
    UnixAddress out;
    out.address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0; // an abstract name starts with a zero byte
    if (path.size() + offset >= sizeof out.address.sun_path)
        return out;
    std::memcpy(out.address.sun_path + offset, path.constData(), static_cast<std::size_t>(path.size()));
    out.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + static_cast<std::size_t>(path.size())
                                        + (abstract ? 0 : 1));
    return out;
}

Socket connectUnix(const QByteArray& path, bool abstract, Waiting& deadline)
{
    const UnixAddress a = unixAddress(path, abstract);
    if (a.length == 0)
        return Socket();
    return connectTo(reinterpret_cast<const sockaddr*>(&a.address), a.length, AF_UNIX, deadline);
}

bool sendAll(int fd, const QByteArray& bytes, Waiting& deadline)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n =
            ::send(fd, bytes.constData() + sent, static_cast<std::size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (n > 0)
            sent += n;
        else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!waitFor(fd, POLLOUT, deadline))
                return false;
        } else
            return false;
    }
    return true;
}

// Reads exactly `count` bytes, or fewer when the peer closes, fails or the deadline passes.
QByteArray receive(int fd, qsizetype count, Waiting& deadline)
{
    QByteArray bytes;
    std::array<char, 256> buffer{};
    while (bytes.size() < count) {
        if (!waitFor(fd, POLLIN, deadline))
            break;
        const auto wanted = std::min<std::size_t>(buffer.size(), static_cast<std::size_t>(count - bytes.size()));
        const ssize_t n = ::recv(fd, buffer.data(), wanted, 0);
        if (n > 0)
            bytes.append(buffer.data(), n);
        else if (n == 0 || (errno != EAGAIN && errno != EINTR))
            break;
    }
    return bytes;
}

QByteArray padded(const QByteArray& bytes) { return bytes + QByteArray((4 - bytes.size() % 4) % 4, '\0'); }

void appendCard16(QByteArray& bytes, std::uint16_t value) // little-endian, as the set-up announces
{
    bytes.append(static_cast<char>(value & 0xff));
    bytes.append(static_cast<char>(value >> 8));
}

struct XAddress {
    QByteArray host;   // empty for this machine's Unix socket
    QByteArray number; // the display number
    QByteArray path;   // a socket path given in full ("/tmp/launch-x/org.x:0")
    int screen = 0;    // the default screen (":0.1" is screen 1)
};

bool parseXDisplay(QByteArray display, XAddress& out)
{
    if (display.startsWith('/')) {
        const qsizetype colon = display.lastIndexOf(':');
        out.path = colon > 0 ? display.left(colon) : display;
        out.number = colon > 0 ? display.mid(colon + 1) : QByteArray("0");
    } else {
        if (const qsizetype slash = display.indexOf('/'); slash >= 0) // "tcp/host:1", "unix/:1"
            display = display.mid(slash + 1);
        const qsizetype colon = display.lastIndexOf(':');
        if (colon < 0)
            return false;
        out.host = display.left(colon);
        if (out.host.startsWith('[') && out.host.endsWith(']'))
            out.host = out.host.mid(1, out.host.size() - 2);
        if (out.host == "unix")
            out.host.clear();
        out.number = display.mid(colon + 1);
    }
    if (const qsizetype dot = out.number.indexOf('.'); dot >= 0) {
        out.screen = std::max(0, out.number.mid(dot + 1).toInt());
        out.number.truncate(dot);
    }
    bool ok = false;
    const int number = out.number.toInt(&ok);
    return ok && number >= 0 && number < 60000;
}

// The session's cookie for the display, as libxcb sends it: the best entry of the authority file.
struct Cookie {
    QByteArray name;
    QByteArray data;
};

Cookie cookieFor(const XAddress& address)
{
    std::array<char, 256> host{};
    if (::gethostname(host.data(), host.size() - 1) != 0)
        return {};
    // A local or loopback display is found under this machine's name; a remote one under its host name.
    const bool local = address.host.isEmpty() || address.host == "localhost" || address.host.startsWith("127.")
                       || address.host == "::1";
    const QByteArray where = local ? QByteArray(host.data()) : address.host;
    std::array<char*, 1> types{const_cast<char*>("MIT-MAGIC-COOKIE-1")};
    std::array<int, 1> lengths{18};
    const std::unique_ptr<Xauth, void (*)(Xauth*)> entry(
        XauGetBestAuthByAddr(FamilyLocal, static_cast<unsigned short>(where.size()), where.constData(),
                             static_cast<unsigned short>(address.number.size()), address.number.constData(),
                             static_cast<int>(types.size()), types.data(), lengths.data()),
        XauDisposeAuth);
    if (!entry)
        return {};
    return {QByteArray(entry->name, entry->name_length), QByteArray(entry->data, entry->data_length)};
}

Socket connectX(const XAddress& address, Waiting& deadline)
{
    if (!address.path.isEmpty())
        return connectUnix(address.path, false, deadline);
    if (address.host.isEmpty()) {
        const QByteArray path = "/tmp/.X11-unix/X" + address.number;
        Socket s = connectUnix(path, true, deadline); // libxcb tries the abstract name first, then the file
        if (s.fd() < 0)
            s = connectUnix(path, false, deadline);
        return s;
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray port = QByteArray::number(6000 + address.number.toInt());
    if (::getaddrinfo(address.host.constData(), port.constData(), &hints, &found) != 0)
        return Socket();
    Socket s;
    for (const addrinfo* a = found; a && s.fd() < 0; a = a->ai_next)
        s = connectTo(a->ai_addr, a->ai_addrlen, a->ai_family, deadline);
    ::freeaddrinfo(found);
    return s;
}

} // namespace

namespace {

// Little-endian numbers of the server's replies, as the set-up asked for; 0 past the end.
std::uint32_t card8(const QByteArray& bytes, qsizetype at)
{
    return at >= 0 && at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0;
}

std::uint32_t card16(const QByteArray& bytes, qsizetype at)
{
    if (at < 0 || at + 2 > bytes.size())
        return 0;
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

std::uint32_t card32(const QByteArray& bytes, qsizetype at) { return card16(bytes, at) | card16(bytes, at + 2) << 16; }

void appendCard32(QByteArray& bytes, std::uint32_t value)
{
    appendCard16(bytes, static_cast<std::uint16_t>(value & 0xffff));
    appendCard16(bytes, static_cast<std::uint16_t>(value >> 16));
}

struct Root {
    std::uint32_t window = 0;
    QSize size;
};

// The default screen's root window and size from the set-up's reply (its eight bytes of head included).
Root rootOf(const QByteArray& setup, int screen)
{
    const std::uint32_t vendorLength = card16(setup, 24);
    const auto screens = static_cast<int>(card8(setup, 28));
    const auto formats = static_cast<qsizetype>(card8(setup, 29));
    qsizetype at = 40 + ((vendorLength + 3) & ~3U) + 8 * formats;
    if (screen >= screens)
        return {};
    for (int skipped = 0; skipped < screen; ++skipped) { // a screen: 40 bytes, then its depths and their visuals
        const std::uint32_t depths = card8(setup, at + 39);
        at += 40;
        for (unsigned d = 0; d < depths && at < setup.size(); ++d)
            at += 8 + 24 * static_cast<qsizetype>(card16(setup, at + 2));
    }
    if (at + 40 > setup.size())
        return {};
    return {card32(setup, at),
            QSize(static_cast<int>(card16(setup, at + 20)), static_cast<int>(card16(setup, at + 22)))};
}

// One request's reply: the 32 bytes of its head and the data after them; empty on an error or a broken link.
QByteArray reply(int fd, Waiting& waiting)
{
    for (;;) {
        QByteArray head = receive(fd, 32, waiting);
        if (head.size() < 32 || head[0] == 0)
            return {};
        if (head[0] != 1) // an event: none was asked for, but skip it
            continue;
        const QByteArray data = receive(fd, 4 * static_cast<qsizetype>(card32(head, 4)), waiting);
        if (data.size() < 4 * static_cast<qsizetype>(card32(head, 4)))
            return {};
        return head + data;
    }
}

constexpr std::uint32_t kAtomResourceManager = 23, kAtomString = 31, kAtomCardinal = 6;

QByteArray internAtomRequest(const QByteArray& name)
{
    QByteArray request;
    request.append(char(16)); // InternAtom
    request.append(char(1));  // only if it exists
    appendCard16(request, static_cast<std::uint16_t>(2 + (name.size() + 3) / 4));
    appendCard16(request, static_cast<std::uint16_t>(name.size()));
    appendCard16(request, 0);
    return request + padded(name);
}

QByteArray getPropertyRequest(std::uint32_t window, std::uint32_t property, std::uint32_t type, std::uint32_t longs)
{
    QByteArray request;
    request.append(char(20)); // GetProperty
    request.append(char(0));  // keep it
    appendCard16(request, 6);
    appendCard32(request, window);
    appendCard32(request, property);
    appendCard32(request, type);
    appendCard32(request, 0);
    appendCard32(request, longs);
    return request;
}

// A GetProperty reply's value.
QByteArray propertyValue(const QByteArray& reply)
{
    const std::uint32_t format = card8(reply, 1);
    return reply.mid(32, static_cast<qsizetype>(card32(reply, 16)) * (format / 8));
}

// The desktop as the root window tells it: two round trips on the connection that has just been set up.
Desktop askDesktop(int fd, const QByteArray& setup, int screen, Waiting& waiting)
{
    const Root root = rootOf(setup, screen);
    Desktop desktop;
    desktop.screen = QRect(QPoint(0, 0), root.size);
    desktop.available = desktop.screen;
    if (root.window == 0)
        return desktop;
    constexpr std::uint32_t kResourceLongs = 1 << 16; // 256 KB of resources, far more than any desktop sets
    if (!sendAll(fd,
                 internAtomRequest("_NET_WORKAREA")
                     + getPropertyRequest(root.window, kAtomResourceManager, kAtomString, kResourceLongs),
                 waiting))
        return desktop;
    const QByteArray atom = reply(fd, waiting);
    const QByteArray resources = reply(fd, waiting);
    desktop.scale = scaleFromResources(propertyValue(resources));
    const std::uint32_t workarea = card32(atom, 8);
    if (workarea == 0 || !sendAll(fd, getPropertyRequest(root.window, workarea, kAtomCardinal, 4), waiting))
        return desktop;
    const QByteArray area = propertyValue(reply(fd, waiting)); // the first desktop's, as Qt reads it
    if (area.size() == 16) {
        const QRect free(static_cast<int>(card32(area, 0)), static_cast<int>(card32(area, 4)),
                         static_cast<int>(card32(area, 8)), static_cast<int>(card32(area, 12)));
        if (const QRect within = free & desktop.screen; !within.isEmpty())
            desktop.available = within;
    }
    return desktop;
}

} // namespace

double scaleFromResources(const QByteArray& resources)
{
    for (const QByteArray& line : resources.split('\n')) {
        if (!line.startsWith("Xft.dpi:"))
            continue;
        bool ok = false;
        const double dpi = line.mid(8).trimmed().toDouble(&ok);
        if (ok && dpi > 0)
            return dpi / 96;
    }
    return 1;
}

DisplayAnswer askX(const QByteArray& display, const Patience& patience)
{
    Waiting waiting(patience);
    XAddress address;
    if (!parseXDisplay(display, address))
        return {};
    const Socket s = connectX(address, waiting);
    if (s.fd() < 0)
        return {};
    const Cookie cookie = cookieFor(address);
    QByteArray setup("l\0", 2); // little-endian, then protocol 11.0
    appendCard16(setup, 11);
    appendCard16(setup, 0);
    appendCard16(setup, static_cast<std::uint16_t>(cookie.name.size()));
    appendCard16(setup, static_cast<std::uint16_t>(cookie.data.size()));
    appendCard16(setup, 0);
    setup += padded(cookie.name) + padded(cookie.data);
    // Once the connection is taken, one that ends before the time is up (while the set-up is sent or its reply
    // read) is not a silent server but one that went away.
    const auto ended = [&] {
        return DisplayAnswer{waiting.over() ? DisplayAnswer::Kind::Silent : DisplayAnswer::Kind::Gone, {}, {}};
    };
    if (!sendAll(s.fd(), setup, waiting))
        return ended();
    // The reply starts with its status (0 failed, 1 success, 2 authenticate); a failure's reason follows the
    // eight bytes of the head, its length in the second byte; authenticate's in the additional data, whose
    // length in four-byte units the head ends with.
    const QByteArray head = receive(s.fd(), 8, waiting);
    if (head.size() < 8)
        return ended();
    const auto status = static_cast<unsigned char>(head[0]);
    const qsizetype additional = 4 * static_cast<qsizetype>(card16(head, 6));
    if (status == 1) {
        const QByteArray data = receive(s.fd(), additional, waiting);
        if (data.size() < additional)
            return {};
        return {DisplayAnswer::Kind::Answers, {}, askDesktop(s.fd(), head + data, address.screen, waiting)};
    }
    const qsizetype length = status == 0 ? static_cast<unsigned char>(head[1]) : additional;
    const QString reason = QString::fromLatin1(receive(s.fd(), length, waiting)).trimmed();
    return {DisplayAnswer::Kind::Refused, reason.section(QLatin1Char('\0'), 0, 0).trimmed(), {}};
}

ListeningAddress prepareListening(const QByteArray& display)
{
    ListeningAddress out;
    XAddress address;
    if (!parseXDisplay(display, address))
        return out;
    const auto atUnix = [&out](const QByteArray& path, bool abstract) {
        const UnixAddress a = unixAddress(path, abstract);
        if (a.length == 0)
            return;
        out.family = AF_UNIX;
        out.abstract = abstract;
        out.length = a.length;
        static_assert(sizeof a.address <= sizeof out.bytes);
        std::memcpy(out.bytes.data(), &a.address, sizeof a.address);
    };
    if (!address.path.isEmpty()) {
        atUnix(address.path, false);
    } else if (address.host.isEmpty()) {
        // The file, which Xvfb and Xorg both make; a server with an abstract name alone is judged by that name.
        const QByteArray path = "/tmp/.X11-unix/X" + address.number;
        atUnix(path, !QFileInfo::exists(QString::fromLocal8Bit(path)));
    } else {
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        const QByteArray port = QByteArray::number(6000 + address.number.toInt());
        if (::getaddrinfo(address.host.constData(), port.constData(), &hints, &found) == 0 && found
            && found->ai_addrlen <= out.bytes.size()) {
            out.family = found->ai_family;
            out.length = found->ai_addrlen;
            std::memcpy(out.bytes.data(), found->ai_addr, found->ai_addrlen);
        }
        if (found)
            ::freeaddrinfo(found);
    }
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

DisplayAnswer askWayland(const QByteArray& name, const QByteArray& runtimeDir, const Patience& patience)
{
    Waiting waiting(patience);
    const QByteArray socket = name.isEmpty() ? QByteArray("wayland-0") : name;
    if (!socket.startsWith('/') && runtimeDir.isEmpty())
        return {};
    const Socket s = connectUnix(socket.startsWith('/') ? socket : runtimeDir + '/' + socket, false, waiting);
    if (s.fd() < 0)
        return {};
    // wl_display.sync (object 1, opcode 0, 12 bytes) with the new callback object 2: the compositor answers
    // with the callback's "done" event.
    const std::array<std::uint32_t, 3> sync{1, 12u << 16, 2};
    if (!sendAll(s.fd(), QByteArray(reinterpret_cast<const char*>(sync.data()), sizeof sync), waiting))
        return {};
    if (receive(s.fd(), 8, waiting).size() < 8)
        return {};
    return {DisplayAnswer::Kind::Answers, {}, {}};
}

} // namespace tk
