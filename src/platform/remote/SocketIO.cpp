// Sockets with poll-based time limits; every send avoids SIGPIPE so a peer
// that went away is an error, not the end of the process.
#include "platform/remote/SocketIO.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace zb::net {

namespace {

using Clock = std::chrono::steady_clock;

// Reads errno when called, so it must come right after the failing call.
std::string SysError(const std::string& what) { return what + ": " + std::strerror(errno); }

// Milliseconds left until `deadline`, -1 for none; 0 once it passed.
int Remaining(std::optional<Clock::time_point> deadline) {
    // -1 is poll's wait forever.
    if (!deadline) return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
    // A passed deadline becomes 0, so poll only checks readiness and returns at once.
    return left <= 0 ? 0 : static_cast<int>(left);
}

std::optional<Clock::time_point> DeadlineAfter(int timeoutMs) {
    // A limit of 0 or less means no deadline at all.
    if (timeoutMs <= 0) return std::nullopt;
    return Clock::now() + std::chrono::milliseconds(timeoutMs);
}

// Waits for `events` on fd (and readability of wakeFd). 1: ready, 0: time
// out, 2: woken.
int Wait(int fd, short events, std::optional<Clock::time_point> deadline, int wakeFd) {
    // Retrying after EINTR recomputes the remaining time, so the total wait still ends at the
    // deadline.
    for (;;) {
        pollfd fds[2] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
        // A negative wakeFd leaves only the socket entry polled.
        const int n = poll(fds, wakeFd >= 0 ? 2 : 1, Remaining(deadline));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw ESocketError(SysError("poll"));
        }
        if (n == 0) return 0;
        // The wake end is checked first, so a stop wins even when data is ready; error or hang-up
        // on fd also returns 1, and the send or recv that follows reports it.
        if (wakeFd >= 0 && fds[1].revents) return 2;
        return 1;
    }
}

// Frees the getaddrinfo list on every way out of the caller, throws included.
struct AddrList {
    addrinfo* list = nullptr;
    ~AddrList() {
        if (list) freeaddrinfo(list);
    }
};

void Resolve(const std::string& address, std::uint16_t port, bool passive, AddrList& out) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = passive ? AI_PASSIVE : 0;
    const std::string service = std::to_string(port);
    // An empty address passes a null host: with AI_PASSIVE that is the wildcard address, without
    // it the loopback address.
    const int rc = getaddrinfo(address.empty() ? nullptr : address.c_str(), service.c_str(), &hints, &out.list);
    if (rc != 0) throw ESocketError("Cannot resolve address " + address + ": " + gai_strerror(rc));
}

}  // namespace

Fd& Fd::operator=(Fd&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.Release();
    }
    return *this;
}

int Fd::Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void Fd::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void Fd::Shutdown() const {
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

Fd ConnectTcp(const std::string& address, std::uint16_t port, int timeoutMs) {
    AddrList addrs;
    Resolve(address, port, false, addrs);
    std::string lastError = "no address";
    const auto deadline = DeadlineAfter(timeoutMs);
    for (addrinfo* ai = addrs.list; ai; ai = ai->ai_next) {
        // Non-blocking so the connect can be bounded by poll instead of the system's own limit.
        Fd fd(::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai->ai_protocol));
        if (!fd.Valid()) {
            lastError = std::strerror(errno);
            continue;
        }
        int rc = ::connect(fd.Get(), ai->ai_addr, ai->ai_addrlen);
        // The one deadline is shared by every address tried, so a slow first address can leave
        // later ones with no time.
        if (rc != 0 && errno == EINPROGRESS) {
            if (Wait(fd.Get(), POLLOUT, deadline, -1) == 0) {
                lastError = "timed out";
                continue;
            }
            int err = 0;
            socklen_t len = sizeof err;
            // SO_ERROR carries the outcome of the pending connect; copying it into errno lets the
            // strerror below report it.
            getsockopt(fd.Get(), SOL_SOCKET, SO_ERROR, &err, &len);
            rc = err == 0 ? 0 : -1;
            errno = err;
        }
        if (rc != 0) {
            lastError = std::strerror(errno);
            continue;
        }
        // Back to blocking: every later wait goes through poll with its own limit.
        fcntl(fd.Get(), F_SETFL, fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
        int one = 1;
        // TCP_NODELAY sends small frames at once instead of holding them back.
        setsockopt(fd.Get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return fd;
    }
    throw ESocketError("Cannot connect to " + address + ":" + std::to_string(port) + ": " + lastError);
}

Fd ListenTcp(const std::string& address, std::uint16_t port, int backlog) {
    AddrList addrs;
    Resolve(address, port, true, addrs);
    std::string lastError = "no address";
    // The first address that both binds and listens is used; the rest are not tried.
    for (addrinfo* ai = addrs.list; ai; ai = ai->ai_next) {
        Fd fd(::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol));
        if (!fd.Valid()) {
            lastError = std::strerror(errno);
            continue;
        }
        int one = 1;
        // Lets a restarted server bind the port while old connections still linger on it.
        setsockopt(fd.Get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd.Get(), ai->ai_addr, ai->ai_addrlen) != 0 || ::listen(fd.Get(), backlog) != 0) {
            lastError = std::strerror(errno);
            continue;
        }
        return fd;
    }
    throw ESocketError("Cannot listen on " + address + ":" + std::to_string(port) + ": " + lastError);
}

std::uint16_t LocalPort(int fd) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) throw ESocketError(SysError("getsockname"));
    if (addr.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
    if (addr.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
    // Families other than IPv4 and IPv6 report port 0.
    return 0;
}

void WriteAll(int fd, std::string_view data, int timeoutMs) {
    // The deadline covers the whole buffer, not each chunk.
    const auto deadline = DeadlineAfter(timeoutMs);
    while (!data.empty()) {
        if (Wait(fd, POLLOUT, deadline, -1) == 0) throw ESocketError("Timed out sending to the peer");
        // MSG_NOSIGNAL makes a vanished peer an EPIPE error instead of SIGPIPE; MSG_DONTWAIT keeps
        // one send from blocking past the deadline.
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            // EAGAIN after poll reported writable means the buffer filled again; the loop just
            // waits once more.
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            throw ESocketError(SysError("Connection lost while sending"));
        }
        // A partial send drops only the bytes that went out.
        data.remove_prefix(static_cast<std::size_t>(n));
    }
}

void WriteFrame(int fd, FrameKind kind, std::string_view payload, std::uint32_t maxFrameSize, int timeoutMs) {
    // The frame is encoded first, so an oversize payload throws EFrameError before any byte is
    // sent.
    WriteAll(fd, EncodeFrame(kind, payload, maxFrameSize), timeoutMs);
}

namespace {

// Reads exactly `n` bytes. False only when the peer closed before the first
// byte and `closeAllowed`, or when woken.
bool ReadExact(int fd, char* buf, std::size_t n, std::optional<Clock::time_point> deadline, int wakeFd,
               bool closeAllowed) {
    std::size_t got = 0;
    while (got < n) {
        const int w = Wait(fd, POLLIN, deadline, wakeFd);
        // A wake returns false even midway through, and the bytes read so far are dropped.
        if (w == 2) return false;
        if (w == 0) throw ESocketError("Timed out waiting for the peer");
        const ssize_t r = ::recv(fd, buf + got, n - got, MSG_DONTWAIT);
        if (r < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            // A reset before the first byte counts as an orderly close when one is allowed.
            if (errno == ECONNRESET && got == 0 && closeAllowed) return false;
            throw ESocketError(SysError("Connection lost while receiving"));
        }
        if (r == 0) {
            if (got == 0 && closeAllowed) return false;
            throw ESocketError("The peer closed the connection in the middle of a frame");
        }
        got += static_cast<std::size_t>(r);
    }
    return true;
}

}  // namespace

std::optional<Frame> ReadFrame(int fd, std::uint32_t maxFrameSize, int idleTimeoutMs, int timeoutMs, int wakeFd) {
    char header[kFrameHeaderSize];
    // The first byte may take as long as the peer needs to think; the rest
    // of the frame must follow within the frame's own limit.
    if (!ReadExact(fd, header, 1, DeadlineAfter(idleTimeoutMs), wakeFd, true)) return std::nullopt;
    const auto deadline = DeadlineAfter(timeoutMs);
    // Close is no longer allowed: once the first byte arrived, a closed peer is an error.
    if (!ReadExact(fd, header + 1, kFrameHeaderSize - 1, deadline, wakeFd, false)) return std::nullopt;
    // The length is checked against maxFrameSize before the resize, so a header alone cannot make
    // the payload buffer too large.
    const FrameHeader h = DecodeFrameHeader(std::string_view(header, kFrameHeaderSize), maxFrameSize);
    Frame frame;
    frame.kind = h.kind;
    frame.payload.resize(h.length);
    // An empty payload needs no read; a wake in the middle of a payload discards the partial
    // frame.
    if (h.length && !ReadExact(fd, frame.payload.data(), h.length, deadline, wakeFd, false)) return std::nullopt;
    return frame;
}

}  // namespace zb::net
