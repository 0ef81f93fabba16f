// zorbenna-server: the local game server on its own, so that several games can share it.
#include <csignal>
#include <cstdio>

#include <unistd.h>

#include <CLI/CLI.hpp>

#include "server/GameServer.h"

namespace {

// A signal handler may portably write only an object of this type, so OnSignal just sets the flag
// and main does the stopping.
volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int)
{
    g_stop = 1;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Zorbenna local game server"};
    zb::server::Options options;
    options.dbPath = "zorbenna-server.db";
    app.add_option("--port", options.port, "port on 127.0.0.1 (0 picks a free one)")->check(CLI::Range(0, 65535));
    app.add_option("--db", options.dbPath, "database file, created when missing");
    app.add_option("--assets", options.assetsDir, "folder holding the server's data");
    CLI11_PARSE(app, argc, argv);

    // Installed before Start, so a signal during startup is kept in g_stop; the loop is then
    // skipped and the server stops at once.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    try {
        auto server = zb::server::GameServer::Start(options);
        std::printf("%s\n", server->BaseUrl().c_str());
        // Stdout is buffered when piped, so without the flush a reader would not see the address
        // while the process sleeps.
        std::fflush(stdout);
        while (!g_stop)
            pause();
        server->Stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zorbenna-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
