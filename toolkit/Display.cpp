// Whether the session's display answers, asked before Qt opens it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Display.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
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

int remainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until fd is ready for `events` or the deadline passes.
bool waitFor(int fd, short events, Clock::time_point deadline)
{
    pollfd p{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&p, 1, remainingMs(deadline));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// A non-blocking connect that waits for its completion until the deadline; an invalid socket on failure.
Socket connectTo(const sockaddr* address, socklen_t length, int family, Clock::time_point deadline)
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

Socket connectUnix(const QByteArray& path, bool abstract, Clock::time_point deadline)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0; // an abstract name starts with a zero byte
    if (path.size() + offset >= sizeof address.sun_path)
        return Socket();
    std::memcpy(address.sun_path + offset, path.constData(), static_cast<std::size_t>(path.size()));
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset
                                               + static_cast<std::size_t>(path.size()) + (abstract ? 0 : 1));
    return connectTo(reinterpret_cast<const sockaddr*>(&address), length, AF_UNIX, deadline);
}

bool sendAll(int fd, const QByteArray& bytes, Clock::time_point deadline)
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
QByteArray receive(int fd, qsizetype count, Clock::time_point deadline)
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
    if (const qsizetype dot = out.number.indexOf('.'); dot >= 0)
        out.number.truncate(dot);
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

Socket connectX(const XAddress& address, Clock::time_point deadline)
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

DisplayAnswer askX(const QByteArray& display, std::chrono::milliseconds patience)
{
    const Clock::time_point deadline = Clock::now() + patience;
    XAddress address;
    if (!parseXDisplay(display, address))
        return {};
    const Socket s = connectX(address, deadline);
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
    if (!sendAll(s.fd(), setup, deadline))
        return {};
    // The reply starts with its status (0 failed, 1 success, 2 authenticate); a failure's reason follows the
    // eight bytes of the head, its length in the second byte; authenticate's in the additional data.
    const QByteArray head = receive(s.fd(), 8, deadline);
    if (head.size() < 8)
        return {};
    const auto status = static_cast<unsigned char>(head[0]);
    if (status == 1)
        return {DisplayAnswer::Kind::Answers, {}};
    const qsizetype length = status == 0
                                 ? static_cast<unsigned char>(head[1])
                                 : 4 * (static_cast<unsigned char>(head[6]) | static_cast<unsigned char>(head[7]) << 8);
    const QString reason = QString::fromLatin1(receive(s.fd(), length, deadline)).trimmed();
    return {DisplayAnswer::Kind::Refused, reason.section(QLatin1Char('\0'), 0, 0).trimmed()};
}

DisplayAnswer askWayland(const QByteArray& name, const QByteArray& runtimeDir, std::chrono::milliseconds patience)
{
    const Clock::time_point deadline = Clock::now() + patience;
    const QByteArray socket = name.isEmpty() ? QByteArray("wayland-0") : name;
    if (!socket.startsWith('/') && runtimeDir.isEmpty())
        return {};
    const Socket s = connectUnix(socket.startsWith('/') ? socket : runtimeDir + '/' + socket, false, deadline);
    if (s.fd() < 0)
        return {};
    // wl_display.sync (object 1, opcode 0, 12 bytes) with the new callback object 2: the compositor answers
    // with the callback's "done" event.
    const std::array<std::uint32_t, 3> sync{1, 12u << 16, 2};
    if (!sendAll(s.fd(), QByteArray(reinterpret_cast<const char*>(sync.data()), sizeof sync), deadline))
        return {};
    if (receive(s.fd(), 8, deadline).size() < 8)
        return {};
    return {DisplayAnswer::Kind::Answers, {}};
}

QStringList platformPluginFiles(const QStringList& folders, const QString& platform)
{
    // A plain read of each folder and a literal comparison of the names, as QDir's "libqxcb*.so" and "*.so"
    // filters would match them (ignoring case; plain files and links to them, no hidden ones), without the
    // regular expressions such a filter is compiled into.
    const QString ownPrefix = QStringLiteral("libq") + platform.toLower();
    const QString suffix = QStringLiteral(".so");
    QStringList named;
    QStringList others;
    for (const QString& folder : folders) {
        QStringList here;
        for (QDirIterator it(folder, QDir::Files); it.hasNext();)
            if (const QString name = it.nextFileInfo().fileName(); name.endsWith(suffix, Qt::CaseInsensitive))
                here << name;
        here.sort(Qt::CaseInsensitive);
        for (const QString& name : std::as_const(here)) {
            const bool own =
                name.size() >= ownPrefix.size() + suffix.size() && name.startsWith(ownPrefix, Qt::CaseInsensitive);
            (own ? named : others) << folder + QLatin1Char('/') + name;
        }
    }
    return named + others;
}

bool platformPluginInstalled(const QString& platform)
{
    QStringList folders;
    if (const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty())
        folders << own;
    for (const QString& path : qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << path + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    for (const QString& file : platformPluginFiles(folders, platform)) {
        const QJsonObject meta = QPluginLoader(file).metaData();
        for (const QJsonValue key :
             meta.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray())
            if (key.toString().compare(platform, Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

} // namespace tk
