// An X display that stands between the game and a real X server, for the start-up tests: it forwards every
// connection to the server, holding back the server's answer for a while (a loaded machine, a slow link), on
// every connection (delay) or on every one after the first (later: a display that answers the game's first
// question at once and Qt's own connection slowly), or goes away a while after its first connection (die: a
// display that dies during the start).
// spiel_display_proxy <display number to take> <the server's socket> delay|later|die <milliseconds>
// Prints "bereit" once it takes connections; ends on SIGTERM, at its death, or after two minutes at most,
// removing its socket.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t ending = 0;
void onTerm(int) { ending = 1; }

sockaddr_un unixAddress(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

struct Link {
    int client;
    int server;
    Clock::time_point answerFrom; // the server's bytes go to the client from then on
};

// Copies what is there from one end to the other; false when either end has closed.
bool pass(int from, int to)
{
    char buffer[65536];
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    for (ssize_t sent = 0; sent < n;) {
        const ssize_t m = ::write(to, buffer + sent, static_cast<std::size_t>(n - sent));
        if (m <= 0)
            return false;
        sent += m;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: spiel_display_proxy <number> <server socket> delay|later|die <ms>\n");
        return 2;
    }
    const std::string path = std::string("/tmp/.X11-unix/X") + argv[1];
    const std::string server = argv[2];
    const bool dies = std::strcmp(argv[3], "die") == 0;
    const bool firstAtOnce = std::strcmp(argv[3], "later") == 0;
    const std::chrono::milliseconds wait(std::atoi(argv[4]));
    std::signal(SIGTERM, onTerm);
    std::signal(SIGPIPE, SIG_IGN);

    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un own = unixAddress(path);
    ::unlink(path.c_str());
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&own), sizeof own) != 0 || ::listen(listener, 16) != 0) {
        std::perror("spiel_display_proxy");
        return 2;
    }
    std::printf("bereit\n");
    std::fflush(stdout);

    const Clock::time_point giveUp = Clock::now() + std::chrono::minutes(2);
    std::vector<Link> links;
    bool connected = false;
    Clock::time_point death{};
    while (!ending && Clock::now() < giveUp && !(connected && dies && Clock::now() >= death)) {
        std::vector<pollfd> wanted{{listener, POLLIN, 0}};
        const Clock::time_point now = Clock::now();
        for (const Link& link : links) {
            wanted.push_back({link.client, POLLIN, 0});
            wanted.push_back({link.server, static_cast<short>(now >= link.answerFrom ? POLLIN : 0), 0});
        }
        if (::poll(wanted.data(), wanted.size(), 5) < 0)
            continue;
        for (std::size_t i = links.size(); i-- > 0;) {
            const pollfd& fromClient = wanted[1 + 2 * i];
            const pollfd& fromServer = wanted[2 + 2 * i];
            bool open = true;
            if (fromClient.revents & (POLLIN | POLLHUP))
                open = pass(links[i].client, links[i].server);
            if (open && (fromServer.revents & (POLLIN | POLLHUP)))
                open = pass(links[i].server, links[i].client);
            if (!open) {
                ::close(links[i].client);
                ::close(links[i].server);
                links.erase(links.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        // New connections last: the polled set above covers the links there were before them.
        if (wanted[0].revents & POLLIN) {
            const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            const int upstream = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_un target = unixAddress(server);
            if (client >= 0 && ::connect(upstream, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
                const bool atOnce = dies || (firstAtOnce && !connected);
                links.push_back({client, upstream, atOnce ? Clock::now() : Clock::now() + wait});
                if (!connected)
                    death = Clock::now() + wait;
                connected = true;
            } else {
                ::close(client);
                ::close(upstream);
            }
        }
    }
    ::unlink(path.c_str());
    return 0; // every connection closes with the process
}
