// After a kill -9 amid requests, every request that had been answered is in the database.
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "server/GameServer.h"
#include "server/storage/Store.h"

namespace zb::server::test {
namespace {

/// Runs a server in a child process and reports its port through a pipe; the child never returns.
pid_t StartChild(const std::string& db, int& port)
{
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    // Forking comes before the test starts its sender threads, and the server is created only in
    // the child, so the parent holds none of its state.
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Options options;
        options.dbPath = db;
        options.seed = 3;
        auto server = GameServer::Start(options);
        int p = server->Port();
        (void)!write(fds[1], &p, sizeof p);
        // `pause` returns after a handled signal, hence the loop; the server is never destroyed
        // here, so no orderly shutdown can write anything out.
        for (;;)
            pause();
    }
    // With the parent's copy of the write end closed, a child that dies early makes `read` return
    // 0 instead of blocking, and `port` stays 0 for the caller's check.
    close(fds[1]);
    EXPECT_EQ(read(fds[0], &port, sizeof port), ssize_t(sizeof port));
    close(fds[0]);
    return pid;
}

TEST(ServerDurability, AnsweredRequestsSurviveKillNine)
{
    auto dir = std::filesystem::temp_directory_path() / ("zb-kill-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string db = (dir / "game.db").string();
    int port = 0;
    pid_t child = StartChild(db, port);
    ASSERT_GT(port, 0);

    // Four players send free runners at once; the child dies while requests are in flight.
    std::atomic<int> answered{0};
    // Sized up front so that each sender touches just its own inner vector and needs no lock; the
    // main thread reads them after the joins.
    std::vector<std::vector<std::string>> confirmed(4);
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t)
        senders.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", port);
            client.set_url_encode(false);
            std::string user = "kill-" + std::to_string(t);
            client.Get("/zipquell/login?userId=" + user + "&gameId=nomlet");
            for (int i = 0; i < 400; ++i) {
                std::string id = user + "-r" + std::to_string(i);
                // For t = 0 and i = 5 this gives
                // {"runner_id":"kill-0-r5","stats":{"level":1},"slot":0}.
                std::string body = R"({"runner_id":")" + id + R"(","stats":{"level":1},"slot":0})";
                // A trashed runner makes room, so the table never fills.
                auto res =
                    client.Post("/zipquell/runners/free?level=1&reason=social_gift&userId=" + user + "&gameId=nomlet",
                                body, "application/json");
                // No response means the connection broke, so the request may or may not have been
                // stored; it is left unrecorded.
                if (!res)
                    return;
                if (res->status == 200) {
                    confirmed[size_t(t)].push_back(id);
                    ++answered;
                }
                bool mine = res->status == 200;
                if (mine)
                    confirmed[size_t(t)].back() += "#pending"; // answered, but the trash may land or not
                auto trash =
                    client.Post("/zipquell/runners/trash?runnerId=" + id + "&userId=" + user + "&gameId=nomlet", body,
                                "application/json");
                // Returning here keeps the "#pending" mark, which makes the final check skip this
                // runner.
                if (!trash)
                    return;
                // Cuts the mark off again, leaving the bare id; a refused trash keeps it so, and
                // the runner is then expected in the database.
                if (mine)
                    confirmed[size_t(t)].back().resize(id.size());
                if (mine && trash->status == 200)
                    confirmed[size_t(t)].back() += "#trashed";
            }
        });
    // 60 of at most 1600 answers, so the kill lands while the senders still have plenty to send.
    while (answered < 60)
        std::this_thread::yield();
    kill(child, SIGKILL);
    int status = 0;
    // Reaping the child first ensures its process is gone before the database is opened again.
    waitpid(child, &status, 0);
    for (auto& s : senders)
        s.join();
    EXPECT_TRUE(WIFSIGNALED(status));

    auto store = Store::Open(db);
    for (int t = 0; t < 4; ++t) {
        auto state = store->LoadByUser("kill-" + std::to_string(t));
        ASSERT_TRUE(state.has_value());
        for (const std::string& entry : confirmed[size_t(t)]) {
            if (entry.ends_with("#pending"))
                continue;
            bool trashed = entry.ends_with("#trashed");
            // Drops the 8 characters of "#trashed": "kill-0-r5#trashed" becomes "kill-0-r5".
            std::string id = trashed ? entry.substr(0, entry.size() - 8) : entry;
            EXPECT_EQ(state->runners.count(id), trashed ? 0u : 1u) << id;
        }
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace zb::server::test
