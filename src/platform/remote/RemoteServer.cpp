// Accept loop and per-connection dispatch of TRemoteServer.
#include "platform/remote/RemoteServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/core/TextUtils.h"

namespace zb {

namespace {

// Objects one connection has handed out; number 0 is the server object.
class TServerRefs : public IObjectRefs {
public:
    // Export throws once the table holds this many, so numbers stay far below kNoObject and the
    // table cannot grow without bound.
    static constexpr std::size_t kMaxObjects = 65536;

    // A linear search returns the number an object already has, so one object passed back many
    // times keeps one entry; a new object gets the next index. The first object exported in Serve
    // is the server object, which therefore gets 0 (kServerObject).
    std::uint32_t Export(const DispatchPtr& obj) override {
        for (std::size_t i = 0; i < objects_.size(); ++i)
            if (objects_[i] == obj) return static_cast<std::uint32_t>(i);
        // The EFrameError surfaces while a result is encoded, and Serve turns it into an Error
        // frame for that call alone.
        if (objects_.size() >= kMaxObjects) throw EFrameError("Too many automation objects on one connection");
        objects_.push_back(obj);
        return static_cast<std::uint32_t>(objects_.size() - 1);
    }
    // Numbers are plain indexes into the table; any number not yet handed out on this connection
    // is refused.
    DispatchPtr Import(std::uint32_t ref) override {
        if (ref >= objects_.size()) throw EFrameError("Malformed frame: unknown object " + std::to_string(ref));
        return objects_[ref];
    }
    // Serve uses this as its test for a connection not yet opened: the table stays empty until
    // Open succeeds and exports the server object.
    bool Empty() const { return objects_.empty(); }

private:
    std::vector<DispatchPtr> objects_;
};

// Rethrows the captured exception only to read its message; exceptions not derived from
// std::exception get a fixed text.
std::string ErrorText(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "Unknown exception";
    }
}

// Closing with bytes of the peer unread resets the connection, which can
// destroy an error answer before the peer has read it: stop sending, and let
// the peer leave first, for a moment at most.
void EndGently(int fd) {
    ::shutdown(fd, SHUT_WR);
    // Drains at most 16 reads, each after a poll of up to 100 ms, so the wait is bounded near 1.6
    // seconds; it stops at the first time out, end of stream or error.
    char sink[512];
    for (int i = 0; i < 16; ++i) {
        pollfd p{fd, POLLIN, 0};
        // MSG_DONTWAIT keeps recv from blocking even if poll's readiness turns out stale.
        if (poll(&p, 1, 100) != 1 || ::recv(fd, sink, sizeof sink, MSG_DONTWAIT) <= 0) break;
    }
    ::shutdown(fd, SHUT_RDWR);
}

// The peer's numeric address; connections from one machine share it.
std::string PeerAddress(const sockaddr_storage& peer) {
    // Zeroed first so an unknown address family yields an empty string; all such peers then share
    // one per-address count in Refusal.
    char text[INET6_ADDRSTRLEN] = {};
    if (peer.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&peer);
        inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
    } else if (peer.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&peer);
        inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
    }
    return text;
}

}  // namespace

// Held by unique_ptr in connections_, so the reference the serving thread captures stays valid
// while the list changes; `done` is written by that thread without connMutex_, hence atomic.
struct TRemoteServer::Connection {
    net::Fd fd;
    std::string peer;
    std::thread thread;
    std::atomic<bool> done{false};
};

TRemoteServer::TRemoteServer() = default;

TRemoteServer::~TRemoteServer() { Stop(); }

// The key is upper-cased here and at lookup in Serve, so case is ignored; a second registration of
// a name replaces the first. factories_ has no lock, so registering while connections are served
// is a data race.
void TRemoteServer::RegisterObject(std::string_view serverName, Factory factory) {
    factories_[UpperCase(serverName)] = std::move(factory);
}

void TRemoteServer::Log(const std::string& line) const {
    if (onLog_) onLog_(line);
}

void TRemoteServer::Listen() {
    // A second Listen does nothing. The pipe is made only once, non-blocking so RequestStop's
    // write can never block.
    if (listener_.Valid()) return;
    if (wake_[0] < 0 && pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) throw ESocketError("Cannot create a pipe");
    listener_ = net::ListenTcp(address_, port_, 16);
    // Read back from the socket so that port 0 reports the port actually chosen.
    port_ = net::LocalPort(listener_.Get());
}

void TRemoteServer::RequestStop() noexcept {
    // The byte is never read, so the wake end stays readable for good: Run's poll and every
    // connection's ReadFrame all see it. Before Listen there is no pipe and this does nothing.
    if (wake_[1] >= 0) {
        const char b = 1;
        [[maybe_unused]] ssize_t n = ::write(wake_[1], &b, 1);
    }
}

void TRemoteServer::Run() {
    Listen();
    for (;;) {
        pollfd fds[2] = {{listener_.Get(), POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // The one-second limit lets Reap join finished connections regularly even when nothing new
        // arrives.
        const int n = poll(fds, 2, 1000);
        if (n < 0 && errno != EINTR) break;
        if (fds[1].revents) break;
        Reap(false);
        if (n <= 0 || !(fds[0].revents & POLLIN)) continue;
        sockaddr_storage peerAddress{};
        socklen_t peerLength = sizeof peerAddress;
        net::Fd fd(accept4(listener_.Get(), reinterpret_cast<sockaddr*>(&peerAddress), &peerLength, SOCK_CLOEXEC));
        if (!fd.Valid()) continue;
        std::string peer = PeerAddress(peerAddress);
        // A refused peer is answered on this thread, with a 1000 ms write limit plus EndGently's
        // drain, so one refusal can hold up accepting for a few seconds at most.
        if (std::string why = Refusal(peer); !why.empty()) {
            Log("connection refused: " + why);
            Refuse(fd, why);
            continue;
        }
        auto conn = std::make_unique<Connection>();
        conn->fd = std::move(fd);
        conn->peer = std::move(peer);
        // The reference is taken before the unique_ptr moves into the list; the object itself does
        // not move.
        Connection& c = *conn;
        {
            std::lock_guard lock(connMutex_);
            connections_.push_back(std::move(conn));
        }
        c.thread = std::thread([this, &c] {
            Serve(c);
            // Serve has already set done before its EndGently; this covers nothing more but is
            // harmless.
            c.done = true;
        });
    }
    Reap(true);
}

std::size_t TRemoteServer::MaxConnectionsPerAddress() const {
    // Example: with maxConnections_ 64 and no explicit share, 64 / 4 = 16 per address; with 3, 3 /
    // 4 = 0 is raised to 1.
    return maxPerAddress_ ? maxPerAddress_ : std::max<std::size_t>(1, maxConnections_ / 4);
}

// Only connections not yet done count, so a finished connection frees its place before Reap joins
// it. With the defaults, the 17th live connection from one address is refused.
std::string TRemoteServer::Refusal(const std::string& peer) const {
    std::lock_guard lock(connMutex_);
    std::size_t all = 0, fromPeer = 0;
    for (const auto& c : connections_) {
        if (c->done) continue;
        ++all;
        if (c->peer == peer) ++fromPeer;
    }
    // The overall limit is checked first, so a full server reports that rather than the
    // per-address limit.
    if (all >= maxConnections_) return "Too many connections";
    if (fromPeer >= MaxConnectionsPerAddress()) return "Too many connections from " + peer;
    return {};
}

void TRemoteServer::Refuse(net::Fd& fd, const std::string& message) {
    try {
        net::WriteFrame(fd.Get(), FrameKind::Error, EncodeText(message), maxFrameSize_, 1000);
        EndGently(fd.Get());
    } catch (const ESocketError&) {
        // The refused peer may already be gone; nothing more is owed to it.
    }
}

// Entries are moved out under the lock and joined after it is released, so Refusal and
// ConnectionCount are not blocked behind a thread that is still finishing a call.
void TRemoteServer::Reap(bool all) {
    std::list<std::unique_ptr<Connection>> finished;
    {
        std::lock_guard lock(connMutex_);
        for (auto it = connections_.begin(); it != connections_.end();) {
            if (all || (*it)->done) {
                // Shutdown rather than Close: it wakes the thread out of poll and recv, while the
                // descriptor stays open until the Connection is destroyed after the join, so the
                // thread never touches a closed or reused number.
                if (all) (*it)->fd.Shutdown();
                finished.push_back(std::move(*it));
                it = connections_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& c : finished)
        if (c->thread.joinable()) c->thread.join();
}

void TRemoteServer::Start() {
    Listen();
    // Listen runs on the caller's thread first, so a bind failure throws to the caller and Port()
    // is known when Start returns.
    if (runner_.joinable()) return;
    runner_ = std::thread([this] { Run(); });
}

void TRemoteServer::Stop() {
    // Order matters: wake Run, join it, reap any connections left, and only then close the
    // listener and the pipe, once no thread can still be polling them.
    RequestStop();
    if (runner_.joinable()) runner_.join();
    Reap(true);
    listener_.Close();
    // Resetting to -1 lets a later Listen create a fresh pipe and makes a second Stop harmless.
    for (int& fd : wake_) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

std::size_t TRemoteServer::ConnectionCount() const {
    std::lock_guard lock(connMutex_);
    std::size_t n = 0;
    for (const auto& c : connections_)
        if (!c->done) ++n;
    return n;
}

// The object table is local, so every object handed out on this connection is released when Serve
// returns.
void TRemoteServer::Serve(Connection& conn) {
    const int fd = conn.fd.Get();
    TServerRefs refs;
    auto sendError = [&](const std::string& message) {
        net::WriteFrame(fd, FrameKind::Error, EncodeText(message), maxFrameSize_, writeTimeout_);
    };
    try {
        for (;;) {
            // Before Open the wait for the first frame is readTimeout_; afterwards idleTimeout_,
            // where 0 turns into no deadline in ReadFrame.
            const int idle = refs.Empty() ? readTimeout_ : idleTimeout_;
            std::optional<Frame> frame;
            try {
                // Passing the wake end lets a stop request end a wait between frames; ReadFrame
                // then returns nullopt.
                frame = net::ReadFrame(fd, maxFrameSize_, idle, readTimeout_, wake_[0]);
            } catch (const EFrameError& e) {
                // A header that breaks the rules leaves no way to find the next
                // frame: say why, then end the connection.
                Log(std::string("connection ended: ") + e.what());
                sendError(e.what());
                break;
            }
            // Nullopt: the peer closed between frames, or a stop was requested.
            if (!frame) break;
            if (refs.Empty()) {
                if (frame->kind != FrameKind::Open) {
                    sendError("Malformed frame: the connection must be opened first");
                    break;
                }
                std::string name;
                DispatchPtr obj;
                std::string refusal;
                // Any failure, including one thrown by the factory itself, becomes the refusal
                // text sent to the peer.
                try {
                    name = DecodeText(frame->payload);
                    auto it = factories_.find(UpperCase(name));
                    if (it == factories_.end()) throw EOleError("Server object " + name + " is not registered");
                    obj = it->second();
                    if (!obj) throw EOleError("Server object " + name + " could not be created");
                } catch (...) {
                    refusal = ErrorText(std::current_exception());
                }
                if (!refusal.empty()) {
                    Log("connection refused: " + refusal);
                    sendError(refusal);
                    break;
                }
                // The first export into the empty table is number 0, the kServerObject a client
                // calls by default; from here on refs.Empty() is false.
                refs.Export(obj);
                Log("connection opened for " + name);
                // An empty ResultMessage is the success answer to Open.
                net::WriteFrame(fd, FrameKind::Result, EncodeResult({}, &refs), maxFrameSize_, writeTimeout_);
                continue;
            }
            if (frame->kind != FrameKind::Call) {
                sendError("Malformed frame: a call was expected");
                break;
            }
            // The frame was whole, so a payload that does not decode is this
            // call's fault alone: it gets an error and the connection goes on.
            std::string answer;
            try {
                CallMessage call = DecodeCall(frame->payload, &refs, maxDecodedSize_);
                // An unknown number throws here and becomes this call's Error frame.
                DispatchPtr target = refs.Import(call.object);
                if (!target) throw EOleError("No automation object");
                ResultMessage result;
                {
                    // Deferred so that callMutex_ is taken only when calls are serialized across
                    // connections.
                    std::unique_lock<std::mutex> lock(callMutex_, std::defer_lock);
                    if (serializeCalls_) lock.lock();
                    result.result = target->Invoke(call.name, call.kind, call.args);
                }
                // Every argument goes back as it stands after Invoke, matching the Result payload
                // that carries all of them.
                result.args = std::move(call.args);
                // The whole frame is encoded before anything is written, so an encoding failure
                // such as an oversize result or too many objects becomes an Error frame, never
                // half a frame.
                answer = EncodeFrame(FrameKind::Result, EncodeResult(result, &refs), maxFrameSize_);
            } catch (...) {
                answer = EncodeFrame(FrameKind::Error, EncodeText(ErrorText(std::current_exception())), maxFrameSize_);
            }
            // A write failure throws ESocketError to the outer catch, which logs it and ends the
            // connection.
            net::WriteAll(fd, answer, writeTimeout_);
        }
    } catch (const std::exception& e) {
        Log(std::string("connection ended: ") + e.what());
    }
    // No longer counted before the peer can see the end: a client that
    // reconnects at once must find its old place free.
    conn.done = true;
    // The descriptor itself is closed only when Reap destroys the Connection.
    EndGently(fd);
}

}  // namespace zb
