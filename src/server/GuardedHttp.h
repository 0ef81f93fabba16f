#pragma once
/// The HTTP server's connections, guarded against clients that hold them.
///
/// - Every connection has a thread of its own (up to `kMaxConnections` at once; more wait in line),
///   so idle or busy keep-alive connections never keep a new client waiting for a worker. Threads
///   beyond the ones kept ready end once they have been idle for a few seconds.
/// - A whole request, from the end of the previous reply (or the connection's start) until its
///   handler runs, must arrive within `kRequestSeconds`, and a reply must leave within as long;
///   otherwise the connection is shut down. A handler's own time does not count: the handlers call
///   RequestArrived when they start and ReplyReady when they end, and the server's logger calls
///   ReplyReady after each reply has left.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace zb::server {

inline constexpr size_t kMaxConnections = 256;
inline constexpr int kRequestSeconds = 3;

/// Shuts down connections whose request or reply takes longer than the limit.
class ConnectionWatch {
public:
    ConnectionWatch();
    ~ConnectionWatch();
    ConnectionWatch(const ConnectionWatch&) = delete;
    ConnectionWatch& operator=(const ConnectionWatch&) = delete;

    struct Watched;
    /// The connection the listener of `port` has just accepted, watched from now on; null when it
    /// cannot be told apart (it then runs unwatched). Called on the listening thread only.
    std::shared_ptr<Watched> TakeNewConnection(int port);
    /// Runs `serve` as the connection's work on this thread, and lets it go afterwards.
    void Serve(const std::shared_ptr<Watched>& watched, const std::function<void()>& serve);

    static void RequestArrived();
    static void ReplyReady();
    /// Shuts down every connection at once, so that a stopping server waits for none.
    void ShutdownAll();

private:
    void Arm(Watched& watched, bool armed);
    void Run();

    std::mutex _lock;
    std::condition_variable _wake;
    std::list<std::weak_ptr<Watched>> _watched;
    std::set<unsigned long> _known; ///< socket inodes of the connections being served
    bool _stopping = false;
    std::thread _watcher;
};

/// A thread a connection, up to a bound; `ready` threads stay when idle.
class ConnectionThreads final : public httplib::TaskQueue {
public:
    ConnectionThreads(size_t ready, size_t limit, ConnectionWatch& watch, int port);
    ~ConnectionThreads() override;
    void enqueue(std::function<void()> fn) override;
    void shutdown() override;

private:
    struct Worker {
        std::thread thread;
        bool finished = false;
    };
    void Work(Worker& self);
    void ReapFinished();

    std::mutex _lock;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _tasks;
    std::list<Worker> _workers;
    size_t _idle = 0;
    size_t _ready;
    size_t _limit;
    ConnectionWatch& _watch;
    int _port;
    bool _stopping = false;
};

} // namespace zb::server
