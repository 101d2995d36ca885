// Which session bus the program takes, decided before Qt first touches one.
// Qt waits on a bus without a bound: a socket that accepts and never
// answers (a frozen bus daemon) would keep the program from ever showing a
// window, so the bus is asked once, briefly, before Qt is let near it.
#include "qt/linux/SessionBus.h"

#include "qt/linux/Environment.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace forms::detail {

namespace {

// How long a bus may take to answer its first question. A live bus answers
// within a millisecond; a busy machine is given a good deal more.
constexpr int kAnswerMilliseconds = 1500;

bool OwnedByUs(const std::string& path, bool (*isKind)(mode_t)) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && isKind(info.st_mode) && info.st_uid == ::geteuid();
}

long long NowMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The socket of the first address of the list, "unix:path=..." or
// "unix:abstract=...", or nothing for any other kind.
bool UnixSocketOf(const std::string& addresses, sockaddr_un& socketAddress, socklen_t& length) {
    const std::string first = addresses.substr(0, addresses.find(';'));
    if (first.rfind("unix:", 0) != 0) return false;
    std::string path;
    bool abstract = false;
    std::size_t at = 5;
    while (at < first.size()) {
        const std::size_t end = std::min(first.find(',', at), first.size());
        const std::string pair = first.substr(at, end - at);
        if (pair.rfind("path=", 0) == 0) path = pair.substr(5);
        if (pair.rfind("abstract=", 0) == 0) path = pair.substr(9), abstract = true;
        at = end + 1;
    }
    // Escaped bytes (%xx) are rare in socket paths; such an address is left
    // to the bus library as it is.
    if (path.empty() || path.find('%') != std::string::npos) return false;
    socketAddress = {};
    socketAddress.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (path.size() + offset >= sizeof socketAddress.sun_path) return false;
    std::memcpy(socketAddress.sun_path + offset, path.data(), path.size());
    length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    return true;
}

// How the bus met its first question: answered it, refused the connection
// (nothing there, or no bus's socket: the system's reason kept), or kept
// silent within the bound.
struct Meeting {
    bool answered = false;
    int refusal = 0;
};

// Opens the conversation every bus client opens with (a zero byte, then
// AUTH EXTERNAL with our user id) and waits, within the bound, for any
// answer line.
Meeting Ask(const sockaddr_un& socketAddress, socklen_t length) {
    Meeting meeting;
    const int bus = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (bus < 0) return meeting;
    const long long deadline = NowMilliseconds() + kAnswerMilliseconds;
    bool answered = false;
    auto wait = [&](short events) {
        const long long left = deadline - NowMilliseconds();
        if (left <= 0) return false;
        pollfd watch{bus, events, 0};
        return ::poll(&watch, 1, static_cast<int>(left)) == 1 && (watch.revents & events);
    };
    const bool connected = ::connect(bus, reinterpret_cast<const sockaddr*>(&socketAddress), length) == 0;
    if (!connected && errno != EINPROGRESS && errno != EAGAIN) meeting.refusal = errno;
    if (connected || (!meeting.refusal && wait(POLLOUT))) {
        std::string uid = std::to_string(::geteuid()), hex;
        for (const char digit : uid) {
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(digit));
            hex += pair;
        }
        const std::string hello = std::string(1, '\0') + "AUTH EXTERNAL " + hex + "\r\n";
        if (::send(bus, hello.data(), hello.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(hello.size())) {
            std::string reply;
            char bytes[128];
            while (reply.find("\r\n") == std::string::npos && wait(POLLIN)) {
                const ssize_t got = ::recv(bus, bytes, sizeof bytes, 0);
                // Hung up on the question: refused as well.
                if (got == 0) meeting.refusal = ECONNRESET;
                if (got <= 0) break;
                reply.append(bytes, static_cast<std::size_t>(got));
            }
            answered = reply.find("\r\n") != std::string::npos;
        }
    }
    ::close(bus);
    meeting.answered = answered;
    return meeting;
}

}  // namespace

void ChooseSessionBus(const std::string& program) {
    std::string address;
    if (const char* given = Environment("DBUS_SESSION_BUS_ADDRESS")) {
        address = given;
    } else if (const char* runtime = Environment("XDG_RUNTIME_DIR")) {
        // The session's own bus lives in the user's runtime folder; a folder
        // or socket of another user's is not this session's.
        const std::string folder = runtime, socket = folder + "/bus";
        if (OwnedByUs(folder, [](mode_t mode) { return S_ISDIR(mode); }) &&
            OwnedByUs(socket, [](mode_t mode) { return S_ISSOCK(mode); }))
            address = "unix:path=" + socket;
    }
    // With no session bus named, Qt would start one for the program, and it
    // would outlive it: none, then.
    if (address.empty()) address = "disabled:";
    sockaddr_un socketAddress{};
    socklen_t length = 0;
    if (UnixSocketOf(address, socketAddress, length)) {
        const Meeting meeting = Ask(socketAddress, length);
        if (meeting.refusal)
            std::fprintf(stderr,
                         "%s: the session bus at %s refuses the connection (%s); going on without it\n",
                         program.c_str(), address.substr(0, address.find(';')).c_str(),
                         std::strerror(meeting.refusal));
        else if (!meeting.answered)
            std::fprintf(stderr, "%s: the session bus does not answer; going on without it\n",
                         program.c_str());
        if (!meeting.answered) address = "disabled:";
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
}

}  // namespace forms::detail
