// Requests from a client of the local game server: the route, the query and the body, sent over
// loopback to a server on a fresh database. The first byte chooses the method and the caller; the
// text up to the first newline is the route and query, the rest the body. The server must answer
// every request, and never with an internal error.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/net/Socket.h"
#include "server/GameServer.h"

namespace {

struct Fixture {
    zb::VirtualClock clock;
    std::unique_ptr<zb::server::GameServer> server;
    std::shared_ptr<zb::net::Socket> socket;
    std::string pending;

    Fixture()
    {
        zb::Log::SetLevel(zb::LogLevel::Error);
        const auto dir = std::filesystem::temp_directory_path() / ("zb-fuzz-server-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        zb::server::Options options;
        options.dbPath = (dir / "game.db").string();
        options.clock = &clock;
        options.seed = 7;
        server = zb::server::GameServer::Start(options);
    }

    /// The reply's status, or -1 when the connection gave none.
    int Exchange(const std::string& request)
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                if (!socket) {
                    socket = zb::net::Socket::Create(zb::net::Socket::Kind::Tcp);
                    socket->Connect({zb::net::IPv4Address::Loopback(), server->Port()},
                                    std::chrono::milliseconds(2000));
                    socket->SetReceiveTimeout(std::chrono::milliseconds(5000));
                    pending.clear();
                }
                socket->Send(
                    std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(request.data()), request.size()));
                return ReadReply();
            } catch (const zb::net::SocketError&) {
                socket = nullptr;
            }
        }
        return -1;
    }

    bool Fill()
    {
        uint8_t buffer[16384];
        const size_t n = socket->Receive(std::span<uint8_t>(buffer, sizeof buffer));
        pending.append(reinterpret_cast<const char*>(buffer), n);
        return n > 0;
    }

    int ReadReply()
    {
        size_t end;
        while ((end = pending.find("\r\n\r\n")) == std::string::npos)
            if (!Fill())
                throw zb::net::SocketError(zb::net::SocketError::Other, "closed");
        const std::string head = pending.substr(0, end);
        const int status = std::atoi(head.c_str() + head.find(' ') + 1);
        size_t length = 0;
        if (size_t at = head.find("Content-Length: "); at != std::string::npos)
            length = size_t(std::atoll(head.c_str() + at + 16));
        while (pending.size() < end + 4 + length)
            if (!Fill())
                throw zb::net::SocketError(zb::net::SocketError::Other, "closed");
        pending.erase(0, end + 4 + length);
        if (head.find("Connection: close") != std::string::npos)
            socket = nullptr;
        return status;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fixture fixture;
    if (size == 0 || size > 8192)
        return 0;
    const bool post = data[0] & 1;
    const std::string user = "u" + std::to_string((data[0] >> 1) % 4);
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t line = text.find('\n');
    std::string route = text.substr(0, line);
    const std::string body = line == std::string::npos ? "" : text.substr(line + 1);
    // The request line is the client's to write: one line without blanks.
    for (char& c : route)
        if (c == '\r' || c == ' ' || c == '\0' || c == '#' || c == '\t')
            c = '_';
    const std::string target =
        "/zipquell/" + route + (route.find('?') == std::string::npos ? "?" : "&") + "userId=" + user;
    std::string request = std::string(post ? "POST " : "GET ") + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (post)
        request += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    request += "\r\n";
    if (post)
        request += body;
    fixture.clock.Advance(1.0);
    const int status = fixture.Exchange(request);
    if (status < 100 || status >= 500) {
        fprintf(stderr, "%s -> %d\n", request.substr(0, request.find('\r')).c_str(), status);
        __builtin_trap();
    }
    return 0;
}
