// The game as a process under every attack on its link and on its local server at once, each
// bounded in count: it keeps answering, its memory comes back near where it was, and a
// termination signal still quits it promptly.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "localnet/DebugNetwork.h"
#include "localnet/FrameBytes.h"

extern char** environ;

namespace zb {
namespace {

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

std::string FileText(const fs::path& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Ends the game with SIGKILL unless it has ended, however the test leaves.
struct KillOnExit {
    pid_t pid;
    ~KillOnExit()
    {
        int status = 0;
        if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
    }
};

/// Resident memory of a process in kB.
long ResidentKb(pid_t pid)
{
    const std::string status = FileText("/proc/" + std::to_string(pid) + "/status");
    const size_t at = status.find("VmRSS:");
    return at == std::string::npos ? -1 : std::stol(status.substr(at + 6));
}

pid_t SpawnGame(const fs::path& program, const fs::path& folder)
{
    std::vector<std::string> words = {program.string(), "--data-dir", folder.string(), "--frames", "100000000"};
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
            entry.rfind("SDL_VIDEODRIVER=", 0) != 0 && entry.rfind("ASAN_OPTIONS=", 0) != 0)
            env.emplace_back(entry);
    }
    // Under the address sanitizer, freed memory goes back to the system soon rather than being held
    // for later checks, so that the resident size says what the game holds.
    env.emplace_back("ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=4:thread_local_quarantine_size_kb=64:"
                     "allocator_release_to_os_interval_ms=100");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    return ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) == 0 ? pid : -1;
}

void SendText(net::Socket& socket, const std::string& text)
{
    socket.Send(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

/// One HTTP exchange on a fresh connection; the reply's first line, or empty.
std::string Ask(int port, const std::string& path)
{
    try {
        auto socket = net::Socket::Create(net::Socket::Kind::Tcp);
        socket->Connect({net::IPv4Address::Loopback(), port}, std::chrono::milliseconds(5000));
        socket->SetReceiveTimeout(std::chrono::milliseconds(10000));
        SendText(*socket, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        std::vector<uint8_t> buffer(4096);
        const size_t n = socket->Receive(buffer);
        const std::string reply(buffer.begin(), buffer.begin() + long(n));
        return reply.substr(0, reply.find('\r'));
    } catch (const net::SocketError&) {
        return {};
    }
}

std::vector<uint8_t> Discovery(int step, const std::string& guid, int listenPort)
{
    return test::FrameBytes("json", "obj", "broadcast",
                            R"({"_machineName":"bare","_guid":")" + guid + R"(","_msg":"KWB I AM HERE!",)" +
                                R"("_listenPort":)" + std::to_string(listenPort) + R"(,"_isEditor":false,"_step":)" +
                                std::to_string(step) + "}");
}

/// True once a discovery question from a fresh socket is answered, within `seconds`.
bool DiscoveryAnswers(double seconds)
{
    auto udp = net::Socket::Create(net::Socket::Kind::Udp);
    udp->Bind({net::IPv4Address::Loopback(), 0});
    udp->SetReceiveTimeout(std::chrono::milliseconds(100));
    const int port = udp->LocalEndPoint()->port;
    const auto deadline = Steady::now() + std::chrono::duration<double>(seconds);
    std::vector<uint8_t> buffer(1500);
    while (Steady::now() < deadline) {
        udp->SendTo(Discovery(0, "probe-guid", port), {net::IPv4Address::Loopback(), DebugNetwork::PORT});
        try {
            net::IPEndPoint from;
            const size_t n = udp->ReceiveFrom(buffer, from);
            if (std::string(buffer.begin(), buffer.begin() + long(n)).find("\"_step\":1") != std::string::npos)
                return true;
        } catch (const net::SocketError&) {
        }
    }
    return false;
}

/// The game listens on the link's own port, as every run does: the suite GameLink runs one at a time.
TEST(GameLink, UnderAttackKeepsAnsweringComesBackToItsMemoryAndQuitsOnTermination)
{
    const fs::path folder = fs::temp_directory_path() / ("zb-attack-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "zorbenna";
    ASSERT_TRUE(fs::exists(program)) << program;
    const pid_t pid = SpawnGame(program, folder);
    ASSERT_GT(pid, 0);
    KillOnExit guard{pid};
    const auto log = [&] { return FileText(folder / "zorbenna.log"); };
    const auto bootDeadline = Steady::now() + std::chrono::seconds(60);
    int status = 0;
    while (log().find("[RemoteDataMgr]") == std::string::npos && Steady::now() < bootDeadline) {
        ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the game ended before it ran:\n" << log();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::smatch match;
    const std::string booted = log();
    ASSERT_TRUE(std::regex_search(booted, match, std::regex(R"(game server on http://127\.0\.0\.1:(\d+)/)")));
    const int serverPort = std::stoi(match[1]);
    if (booted.find("is in use by another program") != std::string::npos) {
        fs::remove_all(folder);
        GTEST_SKIP() << "another program holds the link's port";
    }
    ASSERT_TRUE(DiscoveryAnswers(20));

    const net::IPEndPoint link{net::IPv4Address::Loopback(), DebugNetwork::PORT};
    std::vector<std::shared_ptr<net::Socket>> silent, slow;
    // Every attack at once, `scale` times over: questions, made-up peers, silent connections and
    // pipelined requests on the link; connections that never finish their request on the server.
    const auto attack = [&](int scale, const std::string& tag) {
        auto udp = net::Socket::Create(net::Socket::Kind::Udp);
        udp->Bind({net::IPv4Address::Loopback(), 0});
        const int udpPort = udp->LocalEndPoint()->port;
        for (int i = 0; i < 2000 * scale; ++i)
            udp->SendTo(Discovery(0, "flood", udpPort), link);
        for (int i = 0; i < 300 * scale; ++i)
            udp->SendTo(Discovery(2, tag + std::to_string(i), udpPort), link);
        for (int i = 0; i < 10 * scale; ++i) {
            silent.push_back(net::Socket::Create(net::Socket::Kind::Tcp));
            silent.back()->Connect(link, std::chrono::milliseconds(5000));
        }
        auto pipelined = net::Socket::Create(net::Socket::Kind::Tcp);
        pipelined->Connect(link, std::chrono::milliseconds(5000));
        const uint8_t greeting = 0;
        pipelined->Send(std::span<const uint8_t>(&greeting, 1));
        std::vector<uint8_t> burst;
        for (int id = 0; id < 200 * scale; ++id) {
            const auto frame =
                test::FrameBytes("json", "obj", "dbn_request",
                                 R"({"_buffer":[34,112,105,110,103,34],"_error":"","_id":)" + std::to_string(id) +
                                     R"(,"_topic":"echo","_isDone":false,"_serializerData":"json"})");
            burst.insert(burst.end(), frame.begin(), frame.end());
        }
        pipelined->SetSendTimeout(std::chrono::milliseconds(5000));
        try {
            pipelined->Send(burst);
        } catch (const net::SocketError&) {
        }
        for (int i = 0; i < 16; ++i) {
            slow.push_back(net::Socket::Create(net::Socket::Kind::Tcp));
            slow.back()->Connect({net::IPv4Address::Loopback(), serverPort}, std::chrono::milliseconds(5000));
            SendText(*slow.back(), "G");
        }
        // It keeps answering while the attack goes on.
        EXPECT_EQ(Ask(serverPort, "/zipquell/json"), "HTTP/1.1 200 OK");
        EXPECT_TRUE(DiscoveryAnswers(10));
    };
    // A small round first, so that the level is taken with every path warmed up.
    attack(1, "warm-");
    silent.clear();
    slow.clear();
    ASSERT_TRUE(DiscoveryAnswers(10));
    const long before = ResidentKb(pid);
    attack(10, "fake-");
    const long during = ResidentKb(pid);
    silent.clear();
    slow.clear();
    EXPECT_TRUE(DiscoveryAnswers(10));
    // Near its level: within 32 MB of where it was (an unbounded queue grew by more than a gigabyte).
    long after = ResidentKb(pid);
    const auto settleDeadline = Steady::now() + std::chrono::seconds(20);
    while (after - before >= 32 * 1024 && Steady::now() < settleDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        after = ResidentKb(pid);
    }
    EXPECT_LT(after - before, 32 * 1024) << "before " << before << " kB, during " << during << " kB, after " << after
                                         << " kB";

    // The termination comes while connections that never finish their request or greeting are open.
    for (int i = 0; i < 16; ++i) {
        slow.push_back(net::Socket::Create(net::Socket::Kind::Tcp));
        slow.back()->Connect({net::IPv4Address::Loopback(), serverPort}, std::chrono::milliseconds(5000));
        SendText(*slow.back(), "G");
        silent.push_back(net::Socket::Create(net::Socket::Kind::Tcp));
        silent.back()->Connect(link, std::chrono::milliseconds(5000));
    }
    EXPECT_EQ(Ask(serverPort, "/zipquell/json"), "HTTP/1.1 200 OK");
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    const auto asked = Steady::now();
    pid_t ended = 0;
    while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 && Steady::now() - asked < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(ended, 0) << "the game did not quit on SIGTERM";
    guard.pid = 0;
    const double seconds = std::chrono::duration<double>(Steady::now() - asked).count();
    std::cout << "memory before " << before << " kB, during " << during << " kB, after " << after << " kB; quit "
              << seconds << " s after the signal\n";
    EXPECT_LT(seconds, 2.0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    fs::remove_all(folder);
}

} // namespace
} // namespace zb
