/*
 * Drives AwsNetworkRequest end to end against a real loopback server, from building the URL and
 * body to decoding the reply, with retries timed on a virtual clock. A typical test registers its
 * handlers, calls StartServer, issues a request and pumps frames through Wait until the coroutine
 * handle is done; only then does it read the response from the handle. Handlers run on the
 * server's threads and write into locals captured by reference, so those locals are checked after
 * the wait. The recording client sits between the requests and libcurl: it counts and times
 * attempts, and can script missing replies. Failures to prepare, connect, time out and decode all
 * surface through the same response object.
 */
#include "net/AwsNetworkRequest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>

#include "NetFixture.h"

namespace zb {
namespace {

using test::NetTest;

// Used as a request body. The order of the calls in Describe is the order of the keys in the JSON
// text, which the first test compares as an exact string.
struct RunnerModel {
    static constexpr const char* kTypeName = "RunnerModel";
    int64_t id = 0;
    int level = 0;
    std::string name;

    template <class V>
    static void Describe(V& v)
    {
        v("id", &RunnerModel::id);
        v("level", &RunnerModel::level);
        v("name", &RunnerModel::name);
    }
};

struct PlayerModel {
    // kTypeName is the name that the "Could not deserialize to type" message shows, so renaming it
    // changes the text that the decoding test expects.
    static constexpr const char* kTypeName = "PlayerModel";
    // 64 bits wide because the first test sends 9007199254740993, which is 2^53 + 1 and would be
    // rounded if it went through a double.
    int64_t sc_bank = 0;
    int64_t gems = 0;

    template <class V>
    static void Describe(V& v)
    {
        v("sc_bank", &PlayerModel::sc_bank);
        v("gems", &PlayerModel::gems);
    }
};

// Pins the whole wire format of a POST in one exchange: target, headers, body bytes and decoded
// reply. Query parameters keep the order in which they were given, and the standard ones follow
// them.
TEST_F(NetTest, PostSendsTheExactUrlHeadersAndBodyAndDecodesTheReply)
{
    std::string target, contentType, authorization, body;
    bool hasAuthorization = false;
    loopback.server().Post("/zipquell/runners/buy", [&](const httplib::Request& req, httplib::Response& res) {
        target = req.target;
        contentType = req.get_header_value("Content-Type");
        hasAuthorization = req.has_header("Authorization");
        authorization = req.get_header_value("Authorization");
        body = req.body;
        // The extra key "unknown" has no counterpart in PlayerModel; the reply must still decode,
        // so a server may add fields without breaking the client.
        res.set_content(R"({"sc_bank":9007199254740993,"gems":12,"unknown":[1]})", "application/json");
    });
    StartServer();
    // Starts as true so that the later check for false proves two things: the callback ran, and
    // the handle was not yet done while it ran.
    bool callbackSawHandleDone = true;
    // Declared before the call because the callback captures it by reference and must see the
    // handle that Post returns.
    CoroutineHandle handle;
    handle = AwsNetworkRequest<PlayerModel>::Post(
        "runners/buy", RequestBody::Json(RunnerModel{7, 3, "Bun Bun"}),
        [&](NetworkResponse<PlayerModel>& r) { callbackSawHandleDone = handle.IsDone(); },
        QueryParameters{{"withGems", "true"}, {"price", "1000"}, {"level", "3"}, {"level_to_count", "a b&c"}});
    ASSERT_TRUE(ResponseOf<PlayerModel>(handle)); // the handle carries the response from the start
    Wait(handle);
    // Values are form-encoded: in "a b&c" the blank becomes "+" and the ampersand "%26", so it
    // cannot be taken for a separator.
    EXPECT_EQ(target,
              "/zipquell/runners/buy?withGems=true&price=1000&level=3&level_to_count=a+b%26c&" + StandardQuery());
    EXPECT_EQ(contentType, "application/json");
    EXPECT_TRUE(hasAuthorization);
    EXPECT_EQ(authorization, "Bearer"); // the blank after it is optional whitespace on the wire
    // These headers are noted before libcurl gets them, so the blank after "Bearer" is still
    // there, unlike in what the server parsed.
    EXPECT_EQ(client->lastHeaders, (Headers{{"Content-Type", "application/json"}, {"Authorization", "Bearer "}}));
    EXPECT_EQ(body, R"({"id":7,"level":3,"name":"Bun Bun"})");
    EXPECT_FALSE(callbackSawHandleDone);
    auto response = ResponseOf<PlayerModel>(handle);
    EXPECT_TRUE(response->Success());
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->result->sc_bank, 9007199254740993);
    EXPECT_EQ(response->result->gems, 12);
    EXPECT_EQ(client->SentSoFar().size(), 1u);
    EXPECT_EQ(NewExceptions(), 0);
}

TEST_F(NetTest, GetCarriesTheStandardQueryAndTextBodies)
{
    std::string target;
    loopback.server().Get("/zipquell/login", [&](const httplib::Request& req, httplib::Response& res) {
        target = req.target;
        res.set_content("plain \"text\"", "text/plain");
    });
    StartServer();
    auto handle = AwsNetworkRequest<std::string>::Get("login");
    Wait(handle);
    EXPECT_EQ(target, "/zipquell/login?" + StandardQuery());
    // With std::string as the result type the body is handed over as it came: the quotes stay, and
    // no JSON decoding is attempted.
    EXPECT_EQ(*ResponseOf<std::string>(handle)->result, "plain \"text\"");
    EXPECT_EQ(ResponseOf<std::string>(handle)->rawResponse, "plain \"text\"");

    // A caller's value for a standard key loses: "mine" gives way to the device id but keeps its
    // first place. "osName" is not a standard key and passes through, and the missing "gameId" is
    // appended at the end.
    QueryParameters query{{"userId", "mine"}, {"osName", "others"}};
    auto replaced = AwsNetworkRequest<std::string>::Get("login", nullptr, query);
    Wait(replaced);
    EXPECT_EQ(target, "/zipquell/login?userId=" + DeviceID::Get() + "&osName=others&gameId=nomlet");
}

// A 500 is still a reply, so it ends the request after one attempt; repeats are for exchanges that
// got no reply at all.
TEST_F(NetTest, ErrorReplyIsNotRepeated)
{
    loopback.server().Get("/zipquell/fail", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("oops", "text/plain");
    });
    StartServer();
    int calls = 0;
    auto handle = AwsNetworkRequest<PlayerModel>::Get("fail", [&](NetworkResponse<PlayerModel>&) { ++calls; });
    Wait(handle);
    auto response = ResponseOf<PlayerModel>(handle);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client->SentSoFar().size(), 1u);
    EXPECT_EQ(response->status, 500);
    EXPECT_EQ(response->rawResponse, "oops");
    ASSERT_TRUE(response->error);
    // With a reply in hand the message carries the body after the URL. When nothing answered, as
    // in the tests below, it ends at the URL.
    EXPECT_EQ(response->error->message,
              "Could not access " + Base() + "fail?" + StandardQuery() + "  The response body follows:\noops");
    // An error status leaves the result empty; the body is kept in rawResponse alone.
    EXPECT_FALSE(response->result);
}

// The waits double from 2 s to 4 s, so the attempts fall at 0, 2 and 2 + 4 = 6 seconds of virtual
// time.
TEST_F(NetTest, UnreachableServerIsTriedThreeTimesWithWaitsOfTwoAndFourSeconds)
{
    loopback.server().Get("/zipquell/any", [](const httplib::Request&, httplib::Response& res) {});
    StartServer();
    client->failMarker = "/any";
    // Far more failures than the policy has attempts, so no attempt reaches the handler above.
    client->failures = 100;
    const double start = clock.SteadySeconds();
    auto handle = AwsNetworkRequest<PlayerModel>::Get("any");
    WaitJumping(handle);
    const auto sent = client->SentSoFar();
    ASSERT_EQ(sent.size(), 3u);
    // The tolerance can be this tight because the clock stands still except for jumps to the exact
    // end of a wait.
    EXPECT_NEAR(sent[0].at - start, 0.0, 1e-9);
    EXPECT_NEAR(sent[1].at - start, 2.0, 1e-9);
    EXPECT_NEAR(sent[2].at - start, 6.0, 1e-9);
    auto response = ResponseOf<PlayerModel>(handle);
    EXPECT_EQ(response->status, 0);
    EXPECT_EQ(response->rawResponse, "");
    EXPECT_EQ(response->error->message, "Could not access " + Base() + "any?" + StandardQuery());
}

TEST_F(NetTest, RefusedConnectionWithoutRetriesAndAPolicyThatAllowsNone)
{
    StartServer();
    // Changed after StartServer, which sets the manager's URL to the loopback server. Both
    // requests below are refused at connection.
    NetworkMgr::Inst()->_configuration._prodBaseUrl = "http://127.0.0.1:1/zipquell/"; // nothing listens
    // The first argument is the number of repeats after the first attempt: 0 gives one exchange,
    // and 1 in the certificate test gives two.
    auto once = AwsNetworkRequest<PlayerModel>::Get("login", nullptr, {}, std::make_shared<RetryPolicy>(0, 20, 0));
    Wait(once);
    EXPECT_EQ(client->SentSoFar().size(), 1u);
    EXPECT_EQ(ResponseOf<PlayerModel>(once)->error->message,
              "Could not access http://127.0.0.1:1/zipquell/login?" + StandardQuery());
    // A policy that allows no attempt at all still makes the first one.
    auto none = AwsNetworkRequest<PlayerModel>::Get("login", nullptr, {}, std::make_shared<RetryPolicy>(-2, 20, 0));
    Wait(none);
    // The client counts over the whole test, so 2 means one attempt from each request.
    EXPECT_EQ(client->SentSoFar().size(), 2u);
    EXPECT_FALSE(ResponseOf<PlayerModel>(none)->Success());
}

// Two clocks are at work here: the server stalls in real time, while the request's time-out runs
// on the virtual clock that the frames advance. The flags hand control back and forth between the
// test and the server thread.
TEST_F(NetTest, FirstAttemptTimesOutAndTheSecondSucceeds)
{
    std::atomic<int> calls{0};
    std::atomic<bool> release{false}, released{false};
    loopback.server().Get("/zipquell/slow", [&](const httplib::Request&, httplib::Response& res) {
        // Only the first call stalls; the second finds the counter at 1 and answers at once.
        if (calls++ == 0) {
            // A limit in real time, so that a test that fails before setting `release` does not
            // leave the server thread spinning for good.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!release && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::yield();
            released = true;
        }
        res.set_content(R"({"gems":5})", "application/json");
    });
    StartServer();
    auto handle = AwsNetworkRequest<PlayerModel>::Get("slow"); // the default policy: 30 s, then 2 s
    // The server holds the first call; then half-second frames let its 30 s time-out pass in few
    // frames, even on a busy machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Time must not move before the server holds the call, or the time-out could pass before the
    // request had reached the handler.
    while (calls == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    // `finished` rises when the real exchange returns, here through its time-out. At 0.5 s a
    // frame, 30 s take about 60 frames.
    while (client->finished == 0 && std::chrono::steady_clock::now() < deadline) {
        StepFor(0.5);
        std::this_thread::yield();
    }
    release = true; // the server lets the stalled call go before the second attempt comes
    while (!released)
        std::this_thread::yield();
    ASSERT_EQ(client->finished, 1);
    Wait(handle);
    auto response = ResponseOf<PlayerModel>(handle);
    ASSERT_TRUE(response->Success()) << response->error->message;
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->result->gems, 5);
    const auto sent = client->SentSoFar();
    ASSERT_EQ(sent.size(), 2u);
    // A lower bound and not an exact time, because half-second frames can overshoot the moment at
    // which the time-out falls due.
    EXPECT_GE(sent[1].at - sent[0].at, 30.0 + 2.0); // the time-out, then the wait
}

/// The response of a handle of a request of result type T, seen as its base.
template <class T>
std::function<const NetworkResponseBase&()> BaseOf(CoroutineHandle handle)
{
    // Hides T, so that requests of different result types can share one vector of cases. The
    // copied handle carries the response that the returned reference points into.
    return [handle]() -> const NetworkResponseBase& { return *ResponseOf<T>(handle); };
}

// The server answers 200 in these cases, yet the status ends as 0: a body that cannot be decoded
// counts as a failure of the request, and it is not repeated.
TEST_F(NetTest, BodiesThatDoNotDecodeFailWithStatusZero)
{
    // Balanced brackets, so the text is well-formed JSON; what makes it fail is its nesting of
    // 5000 levels.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    loopback.server().Get("/zipquell/array", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("[1,2]", "application/json");
    });
    loopback.server().Get("/zipquell/garbage", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>", "text/html");
    });
    loopback.server().Get("/zipquell/deep", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(deep, "application/json");
    });
    loopback.server().Get("/zipquell/wrongtype", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"gems":"many"})", "application/json");
    });
    StartServer();
    struct Case {
        CoroutineHandle handle;
        std::function<const NetworkResponseBase&()> response;
        std::string typeName, body;
    };
    // The first argument serves only to pass the type, which decltype recovers. Each call issues
    // its request at once, so all five are under way before the first wait.
    auto make = [](auto typed, const char* key, std::string typeName, std::string body) {
        using T = decltype(typed);
        CoroutineHandle handle = AwsNetworkRequest<T>::Get(key);
        return Case{handle, BaseOf<T>(handle), std::move(typeName), std::move(body)};
    };
    std::vector<Case> cases = {
        make(PlayerModel{}, "array", "PlayerModel", "[1,2]"),
        make(JsonObject{}, "array", "JsonObject", "[1,2]"),
        make(JsonObject{}, "garbage", "JsonObject", "<html>"),
        make(JsonArray{}, "deep", "JsonArray", deep),
        make(PlayerModel{}, "wrongtype", "PlayerModel", R"({"gems":"many"})"),
    };
    for (Case& c : cases) {
        Wait(c.handle);
        const NetworkResponseBase& response = c.response();
        EXPECT_EQ(response.status, 0) << c.body;
        ASSERT_TRUE(response.error) << c.body;
        EXPECT_EQ(response.error->message, "Could not deserialize to type: " + c.typeName + "\n response: " + c.body);
        EXPECT_EQ(response.rawResponse, c.body);
    }
    EXPECT_EQ(client->SentSoFar().size(), cases.size()); // none repeated
    // The body that failed for PlayerModel decodes as a plain JsonObject, which shows that the
    // mismatch lay in the type of "gems" and not in the text.
    auto object = AwsNetworkRequest<JsonObject>::Get("wrongtype");
    Wait(object);
    EXPECT_EQ(ResponseOf<JsonObject>(object)->result->Find("gems")->AsString(), "many");
}

// Errors met before anything is sent do not throw at the caller: they arrive in the response, and
// the callback runs as it does for other failures.
TEST_F(NetTest, PreparationFailuresMakeNoAttemptAndStillCallBack)
{
    StartServer();
    NetworkMgr::Inst()->_configuration._prodBaseUrl = "";
    int calls = 0;
    auto noBase = AwsNetworkRequest<PlayerModel>::Get("login", [&](NetworkResponse<PlayerModel>&) { ++calls; });
    Wait(noBase);
    EXPECT_EQ(ResponseOf<PlayerModel>(noBase)->error->message, "Keyword not found in aws index: login");
    // The base URL is put back so that the second request can fail for its body alone.
    NetworkMgr::Inst()->_configuration._prodBaseUrl = Base();
    JsonObject unwritable;
    // JSON has no form for NaN. Setting it and wrapping the object raise nothing here; the error
    // shows up in the response.
    unwritable.Set("price", std::nan(""));
    auto badBody = AwsNetworkRequest<PlayerModel>::Post("runners/buy", RequestBody::Json(unwritable),
                                                        [&](NetworkResponse<PlayerModel>&) { ++calls; });
    Wait(badBody);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ResponseOf<PlayerModel>(badBody)->status, 0);
    EXPECT_EQ(ResponseOf<PlayerModel>(badBody)->error->message, "NaN and infinities cannot be written as JSON");
    EXPECT_TRUE(client->SentSoFar().empty());
}

// The handler must stay unreached: the TLS handshake fails on the certificate before any HTTP
// request is sent, which counts as no reply.
TEST_F(NetTest, ASelfSignedCertificateIsRefused)
{
    test::LoopbackServer tls(test::LoopbackServer::Scheme::Https);
    bool reached = false;
    tls.server().Get("/zipquell/login", [&](const httplib::Request&, httplib::Response& res) { reached = true; });
    tls.Start();
    StartServer();
    NetworkMgr::Inst()->_configuration._prodBaseUrl = tls.Origin() + "/zipquell/";
    auto handle = AwsNetworkRequest<PlayerModel>::Get("login", nullptr, {}, std::make_shared<RetryPolicy>(1, 5, 0.5f));
    Wait(handle);
    EXPECT_FALSE(reached);
    EXPECT_EQ(client->SentSoFar().size(), 2u); // no reply: repeated by the policy
    auto response = ResponseOf<PlayerModel>(handle);
    EXPECT_EQ(response->status, 0);
    EXPECT_EQ(response->error->message, "Could not access " + tls.Origin() + "/zipquell/login?" + StandardQuery());
}

// Requests are queued: the second does not start while the first is still between its attempts,
// even though the line is idle then.
TEST_F(NetTest, TwoRequestsGoOutOneAfterTheOther)
{
    loopback.server().Get(R"(/zipquell/(first|second))", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{}", "application/json");
    });
    StartServer();
    client->failMarker = "/first";
    // Two scripted failures use up the first two attempts, and the third gets through to the
    // server.
    client->failures = 2;
    std::vector<std::string> completed;
    const double start = clock.SteadySeconds();
    auto first = AwsNetworkRequest<PlayerModel>::Get("first", [&](auto&) { completed.push_back("first"); });
    auto second = AwsNetworkRequest<PlayerModel>::Get("second", [&](auto&) { completed.push_back("second"); });
    WaitJumping(second);
    EXPECT_TRUE(first.IsDone());
    const auto sent = client->SentSoFar();
    // Three attempts of the first request at 0, 2 and 6 s, then one of the second while the clock
    // still stands at 6.
    ASSERT_EQ(sent.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(sent[size_t(i)].url.find("/first?"), std::string::npos) << i;
    EXPECT_NE(sent[3].url.find("/second?"), std::string::npos);
    EXPECT_NEAR(sent[3].at - start, 6.0, 1e-9); // behind both of the first request's waits
    EXPECT_EQ(completed, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(ResponseOf<PlayerModel>(first)->Success());
}

// The exception is counted by the framework and goes no further: the handle still becomes done,
// and the response decoded before the callback ran stays a success.
TEST_F(NetTest, ACallbackThatThrowsEndsTheRoutineWithoutHarm)
{
    loopback.server().Get("/zipquell/login", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{}", "application/json");
    });
    StartServer();
    auto handle = AwsNetworkRequest<PlayerModel>::Get(
        "login", [](NetworkResponse<PlayerModel>&) { throw std::runtime_error("the caller's fault"); });
    Wait(handle);
    EXPECT_EQ(NewExceptions(), 1);
    EXPECT_TRUE(ResponseOf<PlayerModel>(handle)->Success());
}

// Leaves out StartServer on purpose, so no manager exists when Get is called.
TEST_F(NetTest, RequestsNeedARunningManager)
{
    // Unlike a preparation failure, a missing manager is reported by a throw straight from Get, as
    // there is nothing to run the request.
    try {
        AwsNetworkRequest<PlayerModel>::Get("login");
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "NetworkMgr must be running before issuing a NetworkRequest!");
    }
    // The failed call must not have created a manager on the side; Inst() on the next line does
    // create one.
    EXPECT_FALSE(NetworkMgr::IsRunning());
    Ref<NetworkMgr> made = NetworkMgr::Inst();
    EXPECT_EQ(made->Owner().Name(), "NetworkMgr");
    EXPECT_TRUE(made->Owner().IsPersistent());
    EXPECT_EQ(made->BaseURL(), "http://127.0.0.1:8080/zipquell/");
    // A second manager gives way to the first: after one frame its reference is empty, and Inst()
    // still yields the first.
    auto second = SceneObject::Create("Another")->AddComponent<NetworkMgr>();
    Step();
    EXPECT_FALSE(second); // removed itself
    EXPECT_EQ(NetworkMgr::Inst(), made);
}

TEST_F(NetTest, QuittingEndsARetryWait)
{
    StartServer();
    client->failMarker = "/login";
    // One failure is enough to bring the request into its first retry wait, the state that the
    // shutdown has to break.
    client->failures = 1;
    auto handle = AwsNetworkRequest<PlayerModel>::Get("login", nullptr, {}, std::make_shared<RetryPolicy>(3, 30, 1000));
    ASSERT_TRUE(test::PumpUntil(*this, [&] { return client->SentSoFar().size() == 1; }));
    client->Shutdown(); // what the manager does when the application quits
    ASSERT_TRUE(test::PumpUntil(*this, [&] { return handle.IsDone(); }, 5));
    EXPECT_LT(clock.SteadySeconds(), 1000.0); // never waited the 2000 s out
    // The inner text tells a cancelled wait from one whose attempts simply ran out.
    EXPECT_EQ(ResponseOf<PlayerModel>(handle)->error->inner, "cancelled");
}

} // namespace
} // namespace zb
