/*
 * Offers IPv4 TCP and UDP calls that block the caller but run on non-blocking descriptors. A call
 * that cannot proceed sits in Wait(), which polls the socket together with an eventfd, so that
 * Shutdown() from another thread can end it with Interrupted. Socket operations go through Sys()
 * under a shared lock, which Shutdown() takes exclusively before it swaps the descriptor.
 * NetworkScope chooses loopback for binding datagram sockets and for broadcasts until the local
 * network is allowed.
 */
#include "platform/net/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>

#include <fmt/format.h>

namespace zb::net {
namespace {

// Read anew by each query, so a change affects later answers but not sockets that are already
// bound.
std::atomic<bool> gLocalNetwork{false};

int CodeOf(int err)
{
    switch (err) {
    case EADDRINUSE:
        return SocketError::AddressInUse;
    case EADDRNOTAVAIL:
        return SocketError::AddressNotAvailable;
    case ECONNREFUSED:
        return SocketError::ConnectionRefused;
    case ENOTCONN:
        return SocketError::NotConnected;
    case ETIMEDOUT:
    case EAGAIN:
        return SocketError::TimedOut;
    case EMSGSIZE:
        return SocketError::MessageTooLong;
    default:
        return SocketError::Other;
    }
}

[[noreturn]] void Throw(const char* what, int err)
{
    throw SocketError(CodeOf(err), fmt::format("{}: {}", what, std::strerror(err)));
}

sockaddr_in ToSockaddr(IPEndPoint endPoint)
{
    // Checked before the narrowing to 16 bits, where 65536 would turn into 0, the port that lets
    // the system choose.
    if (endPoint.port < 0 || endPoint.port > 65535)
        throw SocketError(SocketError::Other, fmt::format("port out of range: {}", endPoint.port));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(endPoint.port));
    a.sin_addr.s_addr = htonl(endPoint.address.value);
    return a;
}

IPEndPoint FromSockaddr(const sockaddr_in& a)
{
    return {IPv4Address{ntohl(a.sin_addr.s_addr)}, int(ntohs(a.sin_port))};
}

int Millis(std::chrono::milliseconds t)
{
    // poll takes an int; the cap of about 11.5 days keeps a huge duration from wrapping into a
    // negative one.
    return int(std::clamp<int64_t>(t.count(), 0, 1'000'000'000));
}

} // namespace

std::optional<IPv4Address> IPv4Address::Parse(std::string_view text)
{
    uint32_t value = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (p == end || *p != '.')
                return std::nullopt;
            ++p;
        }
        unsigned octet = 0;
        auto [next, ec] = std::from_chars(p, end, octet);
        // An octet has one to three digits and is at most 255: "256" and "0001" fail, "001" reads
        // as 1.
        if (ec != std::errc() || next == p || next - p > 3 || octet > 255)
            return std::nullopt;
        value = (value << 8) | octet;
        p = next;
    }
    if (p != end)
        return std::nullopt;
    return IPv4Address{value};
}

std::string IPv4Address::ToString() const
{
    return fmt::format("{}.{}.{}.{}", value >> 24, (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

std::string IPEndPoint::ToString() const
{
    return address.ToString() + ":" + std::to_string(port);
}

std::shared_ptr<Socket> Socket::Create(Kind kind)
{
    // Non-blocking, so that transfers never sleep in the kernel outside Wait(), where the eventfd
    // could not wake them.
    const int fd = ::socket(AF_INET, (kind == Kind::Tcp ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        Throw("socket", errno);
    return std::shared_ptr<Socket>(new Socket(kind, fd));
}

Socket::Socket(Kind kind, int fd) : _kind(kind), _fd(fd)
{
    _wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (_wakeFd < 0) {
        // Saved because close may overwrite errno. The descriptor is closed here since the
        // destructor does not run for an object whose constructor throws.
        const int err = errno;
        ::close(_fd);
        Throw("eventfd", err);
    }
    if (kind == Kind::Tcp) {
        int one = 1;
        ::setsockopt(_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
}

Socket::~Socket()
{
    ::close(_fd);
    ::close(_wakeFd);
}

// Runs one system call under the shared lock and returns its result with errno, copied before the
// unlock can alter it. A call therefore works on either the real socket or the placeholder from
// Shutdown(), never across the swap. `call` must not use Sys() itself: a second shared lock in the
// same thread can deadlock behind a waiting Shutdown().
template <class F>
auto Socket::Sys(F&& call) const -> std::pair<decltype(call(0)), int>
{
    std::shared_lock lock(_fdLock);
    errno = 0;
    const auto result = call(_fd);
    return {result, errno};
}

void Socket::ThrowIfShutDown() const
{
    if (_shutDown.load())
        throw SocketError(SocketError::Interrupted, "the socket was shut down");
}

// Returns once the socket is ready or has an error pending, which the caller's next system call
// then reports. A timeout of zero or less means no limit.
void Socket::Wait(bool forWrite, std::chrono::milliseconds timeout) const
{
    const int limit = timeout.count() > 0 ? Millis(timeout) : -1;
    for (;;) {
        ThrowIfShutDown();
        const auto [n, err] = Sys([&](int fd) {
            pollfd fds[2] = {{fd, short(forWrite ? POLLOUT : POLLIN), 0}, {_wakeFd, POLLIN, 0}};
            return ::poll(fds, 2, limit);
        });
        if (n < 0 && err == EINTR)
            continue;
        if (n < 0)
            Throw("poll", err);
        // Tested again because a wake through _wakeFd also makes n positive and would pass for
        // readiness.
        ThrowIfShutDown();
        if (n == 0)
            throw SocketError(SocketError::TimedOut, "timed out");
        return;
    }
}

void Socket::Bind(IPEndPoint endPoint)
{
    ThrowIfShutDown();
    int one = 1;
    const sockaddr_in a = ToSockaddr(endPoint);
    const auto [r, err] = Sys([&](int fd) {
        // Lets a restarted server take its port while old connections are still in TIME_WAIT; it
        // has to be set before bind.
        if (_kind == Kind::Tcp)
            ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        return ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    });
    if (r != 0)
        Throw(fmt::format("bind {}", endPoint.ToString()).c_str(), err);
}

void Socket::Listen(int backlog)
{
    ThrowIfShutDown();
    if (const auto [r, err] = Sys([&](int fd) { return ::listen(fd, backlog); }); r != 0)
        Throw("listen", err);
}

std::shared_ptr<Socket> Socket::Accept()
{
    for (;;) {
        // Zero means no limit: only a connection, an error or Shutdown() ends the wait.
        Wait(false, std::chrono::milliseconds(0));
        const auto [fd, err] =
            Sys([](int self) { return ::accept4(self, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK); });
        if (fd >= 0) {
            auto s = std::shared_ptr<Socket>(new Socket(Kind::Tcp, fd));
            s->_connected = true;
            return s;
        }
        // The connection can be gone by now, taken by another thread or dropped by its peer, so
        // the wait starts over.
        if (err == EAGAIN || err == EINTR || err == ECONNABORTED)
            continue;
        Throw("accept", err);
    }
}

void Socket::Connect(IPEndPoint endPoint, std::chrono::milliseconds timeout)
{
    ThrowIfShutDown();
    const sockaddr_in a = ToSockaddr(endPoint);
    const auto [r, err] = Sys([&](int fd) { return ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a); });
    if (r != 0) {
        if (err != EINPROGRESS)
            Throw("connect", err);
        // A non-blocking connect goes on in the background and makes the socket writable when it
        // ends. Zero would mean no limit to Wait(), so a timeout of zero or less becomes 1 ms.
        Wait(true, timeout.count() > 0 ? timeout : std::chrono::milliseconds(1));
        // Writable only says that the attempt has ended; SO_ERROR tells how, with 0 for success.
        int result = 0;
        Sys([&](int fd) {
            socklen_t len = sizeof result;
            return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &result, &len);
        });
        if (result != 0)
            Throw("connect", result);
    }
    _connected = true;
}

void Socket::EnableBroadcast()
{
    int one = 1;
    if (const auto [r, err] = Sys([&](int fd) { return ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one); });
        r != 0)
        Throw("broadcast", err);
}

void Socket::SetSendTimeout(std::chrono::milliseconds timeout)
{
    _sendTimeoutMs = timeout.count();
}

void Socket::SetReceiveTimeout(std::chrono::milliseconds timeout)
{
    _receiveTimeoutMs = timeout.count();
}

// Tries to send first and waits only when the kernel's buffer is full. If 6 of 10 bytes are taken,
// the next round sends the 4 from offset 6. An exception can come after part of the data has gone
// out.
void Socket::Send(std::span<const uint8_t> bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ThrowIfShutDown();
        const auto [n, err] =
            Sys([&](int fd) { return ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL); });
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && err == EINTR)
            continue;
        if (n < 0 && (err == EAGAIN || err == EWOULDBLOCK)) {
            // The limit holds for each wait, not for the whole call, so a slow peer that keeps
            // reading can stretch a long send beyond it.
            Wait(true, std::chrono::milliseconds(_sendTimeoutMs.load()));
            continue;
        }
        Throw("send", err);
    }
}

size_t Socket::Receive(std::span<uint8_t> bytes)
{
    for (;;) {
        Wait(false, std::chrono::milliseconds(_receiveTimeoutMs.load()));
        const auto [n, err] = Sys([&](int fd) { return ::recv(fd, bytes.data(), bytes.size(), 0); });
        // On TCP with a non-empty buffer, 0 means that the peer has finished sending; it is
        // returned, not thrown.
        if (n >= 0)
            return size_t(n);
        if (err == EAGAIN || err == EWOULDBLOCK || err == EINTR)
            continue;
        Throw("receive", err);
    }
}

// A datagram is taken whole or not at all, so there is no progress to track as in Send().
void Socket::SendTo(std::span<const uint8_t> bytes, IPEndPoint to)
{
    const sockaddr_in a = ToSockaddr(to);
    for (;;) {
        ThrowIfShutDown();
        const auto [n, err] = Sys([&](int fd) {
            return ::sendto(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&a),
                            sizeof a);
        });
        if (n >= 0)
            return;
        if (err == EINTR)
            continue;
        if (err == EAGAIN || err == EWOULDBLOCK) {
            Wait(true, std::chrono::milliseconds(_sendTimeoutMs.load()));
            continue;
        }
        Throw(fmt::format("send to {}", to.ToString()).c_str(), err);
    }
}

size_t Socket::ReceiveFrom(std::span<uint8_t> bytes, IPEndPoint& from)
{
    for (;;) {
        Wait(false, std::chrono::milliseconds(_receiveTimeoutMs.load()));
        sockaddr_in a{};
        const auto [n, err] = Sys([&](int fd) {
            socklen_t len = sizeof a;
            // MSG_TRUNC makes recvfrom return the datagram's real length: 1500 bytes arriving in a
            // buffer of 1024 give 1500, which the check below turns into MessageTooLong instead of
            // passing on a cut message.
            return ::recvfrom(fd, bytes.data(), bytes.size(), MSG_TRUNC, reinterpret_cast<sockaddr*>(&a), &len);
        });
        if (n >= 0) {
            // Set before the length check, so the caller learns the sender of a refused datagram
            // too.
            from = FromSockaddr(a);
            if (size_t(n) > bytes.size())
                throw SocketError(SocketError::MessageTooLong,
                                  fmt::format("a datagram of {} bytes from {} is too long", n, from.ToString()));
            return size_t(n);
        }
        if (err == EAGAIN || err == EWOULDBLOCK || err == EINTR)
            continue;
        Throw("receive from", err);
    }
}

bool Socket::IsConnected() const
{
    // Does not follow the peer: after Receive() has returned 0 this stays true until Shutdown().
    return _connected.load() && !_shutDown.load();
}

std::optional<IPEndPoint> Socket::LocalEndPoint() const
{
    sockaddr_in a{};
    if (Sys([&](int fd) {
            socklen_t len = sizeof a;
            return ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        }).first != 0)
        return std::nullopt;
    return FromSockaddr(a);
}

std::optional<IPEndPoint> Socket::RemoteEndPoint() const
{
    sockaddr_in a{};
    // getpeername fails on a socket without a peer, which gives nullopt.
    if (Sys([&](int fd) {
            socklen_t len = sizeof a;
            return ::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len);
        }).first != 0)
        return std::nullopt;
    return FromSockaddr(a);
}

void Socket::Shutdown()
{
    // Only the first call goes on. The flag is set before the wake-up, so a woken Wait() finds it
    // and throws Interrupted.
    if (_shutDown.exchange(true))
        return;
    // This and the wake-up come before the exclusive lock, because a waiting call keeps the shared
    // lock through its poll; without them the lock could wait for as long as that poll does.
    Sys([](int fd) { return ::shutdown(fd, SHUT_RDWR); });
    const uint64_t one = 1;
    // The eventfd is not read by the waiting calls, so it stays readable and one write wakes them
    // all.
    [[maybe_unused]] ssize_t n = ::write(_wakeFd, &one, sizeof one);
    // Once the woken calls have let go, a fresh unbound socket takes the descriptor's place: the
    // address and port are free at once, while the number stays ours until the last owner closes it.
    std::unique_lock lock(_fdLock);
    const int placeholder = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (placeholder >= 0) {
        ::dup2(placeholder, _fd);
        ::close(placeholder);
    }
}

bool Socket::IsShutDown() const
{
    return _shutDown.load();
}

void NetworkScope::AllowLocalNetwork(bool allow)
{
    gLocalNetwork = allow;
}

bool NetworkScope::LocalNetworkAllowed()
{
    return gLocalNetwork.load();
}

std::vector<IPv4Address> NetworkScope::LocalAddresses()
{
    if (!gLocalNetwork.load())
        return {IPv4Address::Loopback()};
    std::vector<IPv4Address> out;
    char host[256] = {};
    // The last byte stays zero, since a name that was cut need not be terminated.
    if (::gethostname(host, sizeof host - 1) != 0)
        return out;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Asking for one socket type avoids getting each address once per type; the search below drops
    // remaining duplicates.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &list) != 0)
        return out;
    for (addrinfo* p = list; p; p = p->ai_next) {
        const IPv4Address a{ntohl(reinterpret_cast<const sockaddr_in*>(p->ai_addr)->sin_addr.s_addr)};
        if (std::find(out.begin(), out.end(), a) == out.end())
            out.push_back(a);
    }
    ::freeaddrinfo(list);
    return out;
}

IPv4Address NetworkScope::DatagramBindAddress()
{
    return gLocalNetwork.load() ? IPv4Address::Any() : IPv4Address::Loopback();
}

IPv4Address NetworkScope::SendTarget(IPv4Address to)
{
    // Sockets bound to DatagramBindAddress() on this machine then still get the message. Other
    // targets pass unchanged.
    if (!gLocalNetwork.load() && to == IPv4Address::Broadcast())
        return IPv4Address::Loopback();
    return to;
}

std::string DeviceName()
{
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0 || !host[0])
        return "<unknown>";
    return host;
}

std::string DeviceModel()
{
    utsname u{};
    if (::uname(&u) != 0 || !u.machine[0])
        return "<unknown>";
    // The hardware type, such as x86_64 or aarch64, serves as the model.
    return u.machine;
}

} // namespace zb::net
