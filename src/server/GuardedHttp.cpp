/*
 * Gives each accepted connection a thread and cuts off connections that take too long to send a
 * request or accept a reply. The listening thread calls enqueue, which has ConnectionWatch find
 * the new socket through /proc and then queues a task that a worker runs. During that task two
 * thread-local pointers let the static calls RequestArrived and ReplyReady reach the right
 * connection and stop or restart its deadline. A watcher thread shuts down sockets whose deadline
 * has passed, which wakes the worker blocked on them. The watch and the thread pool each have
 * their own lock.
 */
#include "server/GuardedHttp.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h> // dup and close; the HTTP library's header brings the socket calls

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zb::server {
namespace {

using Steady = std::chrono::steady_clock;

// How long a worker waits for a task before it considers ending.
constexpr auto kIdleThreadLife = std::chrono::seconds(5);

struct Descriptor {
    int fd = -1;
    unsigned long inode = 0;
};

/// The socket inodes of the connections on local port `port` that are not listening, as the
/// kernel's table lists them (found without touching descriptors that other threads own).
std::set<unsigned long> ConnectionInodes(int port)
{
    // An unreadable table gives an empty set, and the new connection then runs without a deadline.
    std::set<unsigned long> out;
    FILE* table = std::fopen("/proc/self/net/tcp", "r");
    if (!table)
        return out;
    char line[512];
    while (std::fgets(line, sizeof line, table)) {
        unsigned localPort = 0, state = 0;
        unsigned long inode = 0;
        // Ports and states are hexadecimal: "0100007F:1F90" is port 8080, and state 0A is a
        // listening socket. Skipped fields do not count, so a full match returns 3. A client on
        // the same machine has the server's port in the remote column, so its own end is not
        // picked up.
        if (std::sscanf(line, " %*d: %*x:%x %*x:%*x %x %*x:%*x %*x:%*x %*x %*u %*u %lu", &localPort, &state, &inode) ==
                3 &&
            int(localPort) == port && state != 0x0A && inode != 0)
            out.insert(inode);
    }
    std::fclose(table);
    return out;
}

/// This process's descriptors of the sockets in `inodes`, read from the names of its descriptors.
std::vector<Descriptor> DescriptorsOf(const std::set<unsigned long>& inodes)
{
    std::vector<Descriptor> out;
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir)
        return out;
    while (dirent* entry = ::readdir(dir)) {
        char target[64] = {};
        unsigned long inode = 0;
        // A socket's link reads like "socket:[12345]". readlinkat adds no terminator, so one byte
        // of the zeroed buffer is held back for it.
        if (::readlinkat(::dirfd(dir), entry->d_name, target, sizeof target - 1) > 0 &&
            std::sscanf(target, "socket:[%lu]", &inode) == 1 && inodes.count(inode))
            out.push_back({std::atoi(entry->d_name), inode});
    }
    ::closedir(dir);
    return out;
}

} // namespace

// Fields are read and changed under the watch's lock. The connection's task owns the object, and
// the watch's list holds just a weak pointer.
struct ConnectionWatch::Watched {
    int fd = -1; ///< a duplicate of the connection's socket, so that its number stays ours
    unsigned long inode = 0;
    Steady::time_point deadline;
    // While true the deadline counts; false while a handler runs or once the socket has been shut
    // down.
    bool armed = true;
};

namespace {
/// The connection this thread serves, with its watch.
thread_local ConnectionWatch* tWatch = nullptr;
// A plain pointer is enough, because the task's shared pointer lives until Serve returns.
thread_local ConnectionWatch::Watched* tWatched = nullptr;
} // namespace

// `_watcher` is the last member declared, so the mutex, condition and lists exist before its
// thread uses them.
ConnectionWatch::ConnectionWatch() : _watcher([this] { Run(); }) {}

ConnectionWatch::~ConnectionWatch()
{
    {
        std::lock_guard guard(_lock);
        _stopping = true;
        _wake.notify_all();
    }
    _watcher.join();
}

std::shared_ptr<ConnectionWatch::Watched> ConnectionWatch::TakeNewConnection(int port)
{
    // Covers the scan as well as the bookkeeping, so a connection that Serve is releasing is seen
    // either as known or as gone.
    std::lock_guard guard(_lock);
    std::set<unsigned long> inodes = ConnectionInodes(port);
    for (unsigned long inode : _known)
        inodes.erase(inode);
    const std::vector<Descriptor> fresh = inodes.size() == 1 ? DescriptorsOf(inodes) : std::vector<Descriptor>{};
    // The accepting thread hands over one connection at a time, so there is exactly one.
    if (fresh.size() != 1)
        return nullptr;
    auto watched = std::make_shared<Watched>();
    watched->fd = ::dup(fresh[0].fd);
    if (watched->fd < 0)
        return nullptr;
    watched->inode = fresh[0].inode;
    // Counts from acceptance, so time spent queued for a free worker uses up part of the 3
    // seconds.
    watched->deadline = Steady::now() + std::chrono::seconds(kRequestSeconds);
    _known.insert(watched->inode);
    _watched.push_back(watched);
    _wake.notify_all();
    return watched;
}

void ConnectionWatch::Serve(const std::shared_ptr<Watched>& watched, const std::function<void()>& serve)
{
    tWatch = watched ? this : nullptr;
    tWatched = watched.get();
    serve();
    // The worker goes on to other connections, and a pointer left behind would refer to a finished
    // one.
    tWatch = nullptr;
    tWatched = nullptr;
    if (!watched)
        return;
    // The duplicate kept the socket and its inode alive after the library closed its own
    // descriptor. Closing it and forgetting the inode under one lock keeps TakeNewConnection from
    // taking an old socket for a new one.
    std::lock_guard guard(_lock);
    watched->armed = false;
    ::close(std::exchange(watched->fd, -1));
    _known.erase(watched->inode);
}

void ConnectionWatch::Arm(Watched& watched, bool armed)
{
    std::lock_guard guard(_lock);
    watched.armed = armed;
    watched.deadline = Steady::now() + std::chrono::seconds(kRequestSeconds);
    // Lets the watcher work out its next wake-up from the changed deadline.
    _wake.notify_all();
}

void ConnectionWatch::RequestArrived()
{
    if (tWatch)
        tWatch->Arm(*tWatched, false);
}

void ConnectionWatch::ReplyReady()
{
    if (tWatch)
        tWatch->Arm(*tWatched, true);
}

void ConnectionWatch::ShutdownAll()
{
    std::lock_guard guard(_lock);
    // Sockets are shut down but not closed; closing stays with Serve, which owns the duplicate.
    for (const auto& weak : _watched)
        if (auto watched = weak.lock(); watched && watched->fd >= 0)
            ::shutdown(watched->fd, SHUT_RDWR);
}

void ConnectionWatch::Run()
{
    std::unique_lock guard(_lock);
    while (!_stopping) {
        const auto now = Steady::now();
        // The watcher sleeps until the nearest armed deadline, at most a second: with deadlines
        // 0.4 and 2 seconds away it wakes after 0.4.
        auto next = now + std::chrono::seconds(1);
        for (auto it = _watched.begin(); it != _watched.end();) {
            auto watched = it->lock();
            if (!watched || watched->fd < 0) {
                it = _watched.erase(it);
                continue;
            }
            if (watched->armed && watched->deadline <= now) {
                // The serving thread's blocked read or write returns, and it closes the connection.
                ::shutdown(watched->fd, SHUT_RDWR);
                // Keeps the same socket from being shut down again on each later pass.
                watched->armed = false;
            } else if (watched->armed) {
                next = std::min(next, watched->deadline);
            }
            ++it;
        }
        _wake.wait_until(guard, next);
    }
}

// Starts no threads; enqueue does that on demand. The limit is never below `ready`: 300 and 256
// give 300.
ConnectionThreads::ConnectionThreads(size_t ready, size_t limit, ConnectionWatch& watch, int port)
    : _ready(ready), _limit(std::max(ready, limit)), _watch(watch), _port(port)
{}

ConnectionThreads::~ConnectionThreads()
{
    shutdown();
}

void ConnectionThreads::enqueue(std::function<void()> fn)
{
    // Done before taking the pool's lock, so workers are not held up while /proc is read.
    auto watched = _watch.TakeNewConnection(_port);
    std::lock_guard guard(_lock);
    ReapFinished();
    _tasks.push_back([this, watched, fn = std::move(fn)] { _watch.Serve(watched, fn); });
    // Compares idle workers with queued tasks, as a notified worker counts as idle until it wakes.
    // With one idle worker, a second task queued at once starts another thread. At the limit the
    // task waits in the queue.
    if (_idle < _tasks.size() && _workers.size() < _limit) {
        Worker& worker = _workers.emplace_back();
        // The thread keeps a reference to its entry, which std::list leaves valid as others come
        // and go. It needs `_lock` first, so it cannot finish before the thread is stored.
        worker.thread = std::thread([this, &worker] { Work(worker); });
    }
    _wake.notify_one();
}

void ConnectionThreads::shutdown()
{
    {
        std::lock_guard guard(_lock);
        _stopping = true;
        _wake.notify_all();
    }
    // Workers end once the tasks are done; no new ones start.
    for (;;) {
        std::unique_lock guard(_lock);
        if (_workers.empty())
            break;
        std::thread thread = std::move(_workers.front().thread);
        // A worker needs the lock to finish, so joining while holding it would deadlock. Its entry
        // stays in the list until after the join because the worker still writes to it.
        guard.unlock();
        if (thread.joinable())
            thread.join();
        guard.lock();
        _workers.pop_front();
    }
}

// The caller must hold `_lock`. A worker sets `finished` as its last step under that lock, so the
// join is brief.
void ConnectionThreads::ReapFinished()
{
    for (auto it = _workers.begin(); it != _workers.end();) {
        if (it->finished) {
            it->thread.join();
            it = _workers.erase(it);
        } else {
            ++it;
        }
    }
}

void ConnectionThreads::Work(Worker& self)
{
    std::unique_lock guard(_lock);
    for (;;) {
        ++_idle;
        const bool woken = _wake.wait_for(guard, kIdleThreadLife, [&] { return !_tasks.empty() || _stopping; });
        --_idle;
        // The queue is looked at before the stop flag, so tasks already queued still run during a
        // shutdown.
        if (_tasks.empty()) {
            if (_stopping || (!woken && _workers.size() > _ready))
                break;
            continue;
        }
        auto task = std::move(_tasks.front());
        _tasks.pop_front();
        // A task lasts as long as its connection, so the lock must be free for other workers and
        // enqueue.
        guard.unlock();
        task();
        guard.lock();
    }
    self.finished = true; // joined by the next enqueue or by shutdown
}

} // namespace zb::server
