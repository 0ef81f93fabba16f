#pragma once
/// IPv4 sockets for the local network link: UDP with broadcast, TCP listen, accept, connect, send
/// and receive, behind one small class.
///
/// Contract:
/// - A Socket is shared (std::shared_ptr); any thread may call it. Shutdown() wakes every call
///   blocked on it, now and later, with SocketError::Interrupted; the descriptor is closed when the
///   last owner lets go, so its number cannot be reused under a call that still runs.
/// - Blocking calls wait in poll() together with the socket's wake event; no SIGPIPE is raised and
///   Send writes the whole buffer or throws.
/// - Failures throw SocketError with one of the codes below (the numbers other systems use for
///   them), so callers can tell a taken address from a missing one.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zb::net {

/// An IPv4 address in host byte order.
struct IPv4Address {
    uint32_t value = 0;

    static constexpr IPv4Address Any() { return {0}; }
    static constexpr IPv4Address Loopback() { return {0x7F000001u}; }
    static constexpr IPv4Address Broadcast() { return {0xFFFFFFFFu}; }
    /// Dotted decimal; nothing for anything else.
    static std::optional<IPv4Address> Parse(std::string_view text);
    std::string ToString() const;
    bool operator==(const IPv4Address&) const = default;
};

struct IPEndPoint {
    IPv4Address address;
    int port = 0;

    /// "a.b.c.d:port".
    std::string ToString() const;
    bool operator==(const IPEndPoint&) const = default;
};

class SocketError : public std::runtime_error {
public:
    enum Code : int {
        Interrupted = 10004,         ///< the socket was shut down under the call
        TimedOut = 10060,            ///< a send, receive or connect time limit passed
        AddressInUse = 10048,        ///< bind: the port is taken
        AddressNotAvailable = 10049, ///< bind: no such local address
        ConnectionRefused = 10061,
        NotConnected = 10057,
        MessageTooLong = 10040,
        Other = -1
    };
    SocketError(int code, const std::string& what) : std::runtime_error(what), _code(code) {}
    int ErrorCode() const { return _code; }

private:
    int _code;
};

class Socket {
public:
    enum class Kind { Tcp, Udp };

    static std::shared_ptr<Socket> Create(Kind kind);
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    Kind GetKind() const { return _kind; }
    void Bind(IPEndPoint endPoint);
    void Listen(int backlog);
    /// Blocks until a connection comes.
    std::shared_ptr<Socket> Accept();
    /// Gives up with TimedOut after `timeout`.
    void Connect(IPEndPoint endPoint, std::chrono::milliseconds timeout);
    void EnableBroadcast();
    void SetSendTimeout(std::chrono::milliseconds timeout);
    /// Zero: no limit.
    void SetReceiveTimeout(std::chrono::milliseconds timeout);

    /// Writes every byte (TCP), looping on short writes; TimedOut when the peer stops reading.
    void Send(std::span<const uint8_t> bytes);
    /// One read of at most bytes.size(); 0 when the remote side has closed.
    size_t Receive(std::span<uint8_t> bytes);
    void SendTo(std::span<const uint8_t> bytes, IPEndPoint to);
    /// One datagram; a longer one than the buffer throws MessageTooLong (and is consumed).
    size_t ReceiveFrom(std::span<uint8_t> bytes, IPEndPoint& from);

    /// Connected and not shut down.
    bool IsConnected() const;
    std::optional<IPEndPoint> LocalEndPoint() const;
    std::optional<IPEndPoint> RemoteEndPoint() const;

    /// Wakes every blocked call and refuses further ones; idempotent.
    void Shutdown();
    bool IsShutDown() const;

private:
    Socket(Kind kind, int fd);
    /// Waits until the socket is readable (or writable); throws Interrupted or TimedOut.
    void Wait(bool forWrite, std::chrono::milliseconds timeout) const;
    void ThrowIfShutDown() const;
    /// Runs one system call on the descriptor under the descriptor lock; the result and errno.
    template <class F>
    auto Sys(F&& call) const -> std::pair<decltype(call(0)), int>;

    Kind _kind;
    int _fd = -1;
    /// Shared by system calls on the descriptor, exclusive while Shutdown replaces it.
    mutable std::shared_mutex _fdLock;
    int _wakeFd = -1;
    std::atomic<bool> _shutDown{false};
    std::atomic<bool> _connected{false};
    std::atomic<int64_t> _sendTimeoutMs{0};
    std::atomic<int64_t> _receiveTimeoutMs{0};
};

/// Which interfaces the link uses. By default only loopback: listeners and the datagram socket bind
/// 127.0.0.1 and a limited broadcast goes to 127.0.0.1. With the local network allowed, the
/// machine's own IPv4 addresses, the wildcard bind and real broadcasts.
class NetworkScope {
public:
    static void AllowLocalNetwork(bool allow);
    static bool LocalNetworkAllowed();
    /// The device's own IPv4 addresses (unsorted); only 127.0.0.1 in the default scope.
    static std::vector<IPv4Address> LocalAddresses();
    /// Where the datagram socket binds.
    static IPv4Address DatagramBindAddress();
    /// The address a datagram for `to` really goes to: the limited broadcast stays on loopback in
    /// the default scope.
    static IPv4Address SendTarget(IPv4Address to);
};

/// The device's host name; "<unknown>" when the system gives none.
std::string DeviceName();
/// The machine's hardware name (as uname reports it); "<unknown>" when none.
std::string DeviceModel();

} // namespace zb::net
