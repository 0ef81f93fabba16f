#include "server/GameServer.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/Log.h"
#include "server/GuardedHttp.h"
#include "server/Refusal.h"
#include "server/api/Pages.h"
#include "server/api/Routes.h"
#include "server/pictures/Pictures.h"
#include "server/rules/Players.h"

#ifndef ZB_SOURCE_ASSETS
// A build that defines no path of its own gets a relative one, which is resolved against the
// working directory of the process.
#define ZB_SOURCE_ASSETS "assets"
#endif

namespace zb::server {
namespace {

// Used both inside the route pattern, a regular expression, and as the tail of the base URL. It
// therefore needs both slashes and no characters that are special in a pattern. For
// "/zipquell/runners/buy" the captured key is "runners/buy".
constexpr const char* kPrefix = "/zipquell/";
// That is 65536 bytes; a larger body ends as a 413, for which the error handler in Route supplies
// the text.
constexpr size_t kMaxBody = 64 * 1024;

/// True for well-formed UTF-8: no stray or missing continuation bytes, no overlong forms, no
/// surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = uint8_t(text[i]);
        // The lead byte fixes the sequence length. C0 and C1 could only begin overlong forms, and
        // F5 and above would exceed U+10FFFF, so they get 0 just as a stray continuation byte
        // does.
        size_t length = lead < 0x80                    ? 1
                        : lead >= 0xC2 && lead <= 0xDF ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
        // Checked before the continuation bytes are read, so a sequence cut off at the end of the
        // text is refused without reading past it.
        if (length == 0 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((uint8_t(text[i + k]) & 0xC0) != 0x80)
                return false;
        // Four lead bytes narrow the range of the second byte: E0 80 would be overlong, ED A0
        // would start a surrogate, F0 80 would be overlong and F4 90 would be U+110000. E2 82 AC,
        // the euro sign, meets none of these cases and passes.
        const auto second = uint8_t(length > 1 ? text[i + 1] : 0);
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
            (lead == 0xF4 && second > 0x8F))
            return false;
        i += length;
    }
    return true;
}

/// The query of the request line, form-decoded: the game writes a blank as '+'. Refuses a name or
/// value that is not UTF-8, since every text the server stores goes out again as JSON.
std::multimap<std::string, std::string> Query(const httplib::Request& req)
{
    // A multimap keeps each occurrence of a repeated name.
    std::multimap<std::string, std::string> out;
    auto mark = req.target.find('?');
    if (mark == std::string::npos)
        return out;
    std::string_view rest(req.target);
    rest.remove_prefix(mark + 1);
    while (!rest.empty()) {
        auto end = rest.find('&');
        std::string_view pair = rest.substr(0, end);
        auto eq = pair.find('=');
        // A pair without '=' becomes a name with an empty value. The text is split before it is
        // decoded, so an encoded %26 or %3D stays part of its value: "a=x%26y&b=1+2" gives a =
        // "x&y" and b = "1 2".
        std::string key(pair.substr(0, eq)), value(eq == std::string_view::npos ? "" : pair.substr(eq + 1));
        key = httplib::detail::decode_url(key, true);
        value = httplib::detail::decode_url(value, true);
        // The check has to follow the decoding, because an escape such as %FF is plain ASCII until
        // then.
        if (!IsUtf8(key) || !IsUtf8(value))
            throw Refusal("query parameters must be UTF-8 text");
        out.emplace(std::move(key), std::move(value));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return out;
}

// Replaces any body and content type set earlier on the same response. Transact relies on this
// when a commit fails after the work has already set a 200 reply.
void Reply(httplib::Response& res, int status, const std::string& body, const char* type)
{
    res.status = status;
    res.set_content(body, type);
}

} // namespace

// Serving threads share this object. `lock` guards the store, the random numbers and the work of
// the API handlers, while the catalogue and options are read without it and so must stay unchanged
// once Start has begun listening. Members are destroyed in reverse order, so the HTTP server goes
// before the watch its connection threads refer to, and the services go before the store.
struct GameServer::Impl {
    Options options;
    // Only a reference: a clock passed in the options must outlive the server.
    const Clock& clock;
    Catalog catalog;
    std::unique_ptr<Store> store;
    Rng rng;
    std::unique_ptr<Services> services;
    ConnectionWatch watch;
    httplib::Server http;
    std::thread thread;
    // Set by the listening thread and polled by Start, hence atomic. It ends Start's wait if
    // listening fails at once.
    std::atomic<bool> listenEnded{false};
    std::mutex lock;
    int port = 0;
    bool stopped = false;

    // Leaves `services` null, because they are built from this object's own catalogue, store and
    // random numbers. Start fills them in before any request can arrive.
    Impl(Options o, const Clock& c, Catalog cat, std::unique_ptr<Store> s, uint64_t seed)
        : options(std::move(o)), clock(c), catalog(std::move(cat)), store(std::move(s)), rng(seed)
    {}

    /// Runs `work` in one transaction under the server's lock; a refusal or fault rolls it back.
    template <class Work>
    void Transact(httplib::Response& res, Work&& work)
    {
        // Held from Begin to Commit or Rollback, so transactions of different serving threads
        // cannot mix on the one store.
        std::lock_guard guard(lock);
        try {
            store->Begin();
            work();
            // The library sends the response after the handler returns, so a commit that throws
            // can still turn the prepared reply into a 500.
            store->Commit();
        } catch (const Refusal& refusal) {
            store->Rollback();
            Reply(res, refusal.Status(), std::string(refusal.what()) + "\n", "text/plain");
        } catch (const std::exception& e) {
            store->Rollback();
            // The details go to the log alone; the client gets a fixed text.
            Log::Error("server", "request failed: {}", e.what());
            Reply(res, 500, "internal error\n", "text/plain");
        }
    }

    /// The battle answers a test asked for: true when the request was answered so.
    bool Scripted(const std::string& method, const std::string& key, httplib::Response& res) const
    {
        // Any other key, or a battle request whose switch is off, returns false and is served by
        // the normal rules.
        if (key != "racingcombat")
            return false;
        const BattleScript& script = options.battles;
        if (method == "GET" && script.noOpponent)
            Reply(res, 404, "no opponent found\n", "text/plain");
        else if (method == "POST" && script.refuseReports)
            Reply(res, 503, "battle reports are refused\n", "text/plain");
        else
            return false;
        return true;
    }

    /// Serves the request, as the disturbance (if any) lets it.
    void Disturbed(const std::string& method, const httplib::Request& req, httplib::Response& res)
    {
        // Takes the connection off the clock, so that neither a waiting `before` hook nor a wait
        // for the transaction lock counts against its time limit.
        ConnectionWatch::RequestArrived();
        DisturbedServe(method, req, res);
        ConnectionWatch::ReplyReady();
    }

    void DisturbedServe(const std::string& method, const httplib::Request& req, httplib::Response& res)
    {
        // The hooks run outside the transaction lock, and on several serving threads at once when
        // requests overlap, so state they share needs its own guard.
        const Disturbance& disturbance = options.disturbance;
        // Serve works from the request itself. Changes that `before` makes to the exchange without
        // answering have no effect on what is served.
        Exchange exchange{method, req.matches[1], 200, {}};
        if (disturbance.before && disturbance.before(exchange)) {
            Reply(res, exchange.status, exchange.body, "text/plain");
            return;
        }
        Serve(method, req, res);
        if (!disturbance.after)
            return;
        exchange.status = res.status;
        exchange.body = res.body;
        disturbance.after(exchange);
        // Copied out first, since Reply replaces the header this value comes from.
        const std::string type = res.get_header_value("Content-Type");
        Reply(res, exchange.status, exchange.body, type.c_str());
    }

    void Serve(const std::string& method, const httplib::Request& req, httplib::Response& res)
    {
        std::string key = req.matches[1];
        if (Scripted(method, key, res))
            return;
        api::Handler handler = api::FindRoute(method, key);
        if (!handler) {
            ServePage(method, key, req, res);
            return;
        }
        Transact(res, [&] {
            // Parsed inside the transaction so that a Refusal from Query is caught there and
            // becomes a reply.
            auto query = Query(req);
            auto user = query.find("userId");
            // Copied before the query is moved into the call. A missing userId becomes "" and is
            // refused like an empty one; 128 bytes is the longest accepted.
            std::string userId = user == query.end() ? "" : user->second;
            if (userId.empty() || userId.size() > 128)
                throw Refusal("missing or invalid userId");
            Call call(*services, userId, std::move(query), req.body, clock.UnixMillis());
            // With the replace handler, text that is not valid UTF-8 goes out with replacement
            // characters, where the default would throw. The body is fixed here, before Finish
            // runs.
            std::string body = handler(call).dump(-1, ' ', false, Json::error_handler_t::replace);
            call.Finish();
            Reply(res, 200, body, "application/json");
        });
    }

    /// The name of the rival with that social id, or "".
    std::string FriendName(const std::string& socialId) const
    {
        // The first rival with a matching id wins.
        for (const Rival& rival : catalog.rivals)
            if (rival.fb_id == socialId)
                return rival.name;
        return "";
    }

    void ServePage(const std::string& method, const std::string& key, const httplib::Request& req,
                   httplib::Response& res)
    {
        if (method == "GET" && key == "share") {
            Transact(res, [&] {
                auto query = Query(req);
                auto user = query.find("userId");
                std::string inviter = user == query.end() ? "" : user->second;
                // A missing or overlong inviter is no error here: the page is still shown, but no
                // share is recorded.
                if (!inviter.empty() && inviter.size() <= 128)
                    store->AddShare(inviter, clock.UnixMillis());
                Reply(res, 200, api::SharePage(), "text/html; charset=utf-8");
            });
        } else if (method == "GET" && key == "json") {
            Reply(res, 200, api::LocationJson(), "application/json");
        } else if (method == "GET" && key.rfind("images/", 0) == 0 && api::IsImageName(key.substr(7))) {
            // 7 is the length of "images/". Pictures and the location need no transaction, as they
            // do not touch the store.
            Reply(res, 200, pictures::NewsPicture(key.substr(7)), "image/svg+xml");
        } else if (std::string id = method == "GET" ? api::SocialPictureId(key) : ""; !id.empty()) {
            // the sandbox network's profile pictures
            Reply(res, 200, pictures::ProfilePicture(id, FriendName(id)), "image/svg+xml");
        } else {
            Reply(res, 404, "unknown endpoint " + key + "\n", "text/plain");
        }
    }

    // Runs before the server listens. Rivals already in the database are skipped, so a restart
    // keeps their saved state.
    void SeedRivals()
    {
        std::lock_guard guard(lock);
        store->Begin();
        World world{catalog, clock.UnixMillis(), rng};
        for (const Rival& rival : catalog.rivals)
            if (!store->PlayerIdTaken(rival.id))
                store->Save(nullptr, RivalState(world, rival));
        store->Commit();
    }

    void Route()
    {
        http.set_tcp_nodelay(true);
        http.set_keep_alive_max_count(100000);
        // An idle connection is closed after a second, so that stopping waits no longer than that.
        http.set_keep_alive_timeout(1);
        http.set_payload_max_length(kMaxBody);
        // Zero or a negative count becomes 1, before the conversion to an unsigned type could make
        // it huge.
        size_t threads = size_t(std::max(1, options.threads));
        // The library calls this when it starts listening, so it reads the port that Start has
        // stored by then, even when the options asked for 0.
        http.new_task_queue = [this, threads] { return new ConnectionThreads(threads, kMaxConnections, watch, port); };
        // After each reply the next request has the limit again.
        http.set_logger([](const httplib::Request&, const httplib::Response&) { ConnectionWatch::ReplyReady(); });
        std::string pattern = std::string(kPrefix) + "(.*)";
        http.Get(pattern, [this](const httplib::Request& req, httplib::Response& res) { Disturbed("GET", req, res); });
        http.Post(pattern,
                  [this](const httplib::Request& req, httplib::Response& res) { Disturbed("POST", req, res); });
        // The geo lookup asks the game server's host for "/json" when no other host is set.
        http.Get("/json", [](const httplib::Request&, httplib::Response& res) {
            Reply(res, 200, api::LocationJson(), "application/json");
        });
        http.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
            // The library also calls this for error replies that the handlers wrote themselves;
            // the test keeps their text.
            if (res.body.empty())
                res.set_content(res.status == 413 ? "request body too large\n" : "unknown endpoint " + req.path + "\n",
                                "text/plain");
        });
    }
};

std::unique_ptr<GameServer> GameServer::Start(Options options)
{
    const Clock& clock = options.clock ? *options.clock : Clock::Current();
    std::string assets = options.assetsDir.empty() ? std::string(ZB_SOURCE_ASSETS) : options.assetsDir;
    // Loaded before the database is opened, so bad data files stop the start without touching the
    // database.
    Catalog catalog = LoadCatalog(assets + "/server", assets + "/data/runner_stats.json");
    if (options.dbPath.empty())
        throw std::runtime_error("the game server needs a database file");
    // Raises the chance from its configured value, 0.5 by default, to certainty.
    if (options.battles.lossTakesRunner)
        catalog.tuning.lossKillChance = 1;
    auto store = Store::Open(options.dbPath);
    uint64_t seed = options.seed ? options.seed : uint64_t(clock.UnixMillis());
    auto impl = std::make_unique<Impl>(options, clock, std::move(catalog), std::move(store), seed);
    impl->services =
        std::make_unique<Services>(Services{impl->catalog, *impl->store, impl->rng, "", options.battles.lineUp});
    impl->SeedRivals();
    impl->Route();
    // Both ways of binding give -1 on failure, which the next check turns into an exception before
    // a thread exists.
    impl->port = options.port == 0 ? impl->http.bind_to_any_port("127.0.0.1")
                                   : (impl->http.bind_to_port("127.0.0.1", options.port) ? options.port : -1);
    if (impl->port <= 0)
        throw std::runtime_error("the game server cannot listen on 127.0.0.1 port " + std::to_string(options.port));
    impl->services->baseUrl = "http://127.0.0.1:" + std::to_string(impl->port) + kPrefix;
    // The thread holds a plain pointer, so the Impl must outlive it; Stop joins the thread before
    // the destructor frees the object.
    impl->thread = std::thread([raw = impl.get()] {
        raw->http.listen_after_bind();
        raw->listenEnded = true;
    });
    // The library's stop does nothing before its listener runs; a server stopped at once would
    // then listen for ever and its Stop would never return.
    while (!impl->http.is_running() && !impl->listenEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Log::Info("server", "game server on {} with {}", impl->services->baseUrl, options.dbPath);
    // The constructor is private, which rules out std::make_unique here.
    return std::unique_ptr<GameServer>(new GameServer(std::move(impl)));
}

GameServer::GameServer(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

GameServer::~GameServer()
{
    Stop();
}

void GameServer::Stop()
{
    if (_impl->stopped)
        return;
    // Set first, so that the destructor's call after an explicit Stop returns at once.
    _impl->stopped = true;
    _impl->http.stop();
    _impl->watch.ShutdownAll(); // connections kept open by clients hold the stop no longer
    if (_impl->thread.joinable())
        _impl->thread.join();
}

int GameServer::Port() const
{
    return _impl->port;
}

std::string GameServer::BaseUrl() const
{
    return _impl->services->baseUrl;
}

} // namespace zb::server
