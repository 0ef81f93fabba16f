#pragma once
// The framework booted on a virtual clock, a loopback game server under "/zipquell/", a device id in
// a folder of the test's own, and an HTTP client that records when each exchange began.
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

#include "datastore/DeviceID.h"
#include "framework/FrameworkFixture.h"
#include "net/AwsNetworkRequest.h"
#include "net/LoopbackServer.h"
#include "net/RequestProcessor.h"
#include "platform/http/HttpClient.h"

namespace zb::test {

/// Passes exchanges to libcurl and notes the URL and the virtual time of each; URLs that contain
/// `failMarker` get no reply the first `failures` times.
class RecordingClient final : public HttpClient {
public:
    struct Sent {
        std::string url;
        double at;
    };

    explicit RecordingClient(HttpClientOptions options = {}) : _inner(MakeCurlHttpClient(std::move(options))) {}

    HttpResult Send(const HttpRequest& request) override
    {
        {
            std::lock_guard lock(_mutex);
            _sent.push_back({request.url, Clock::Current().SteadySeconds()});
            lastHeaders = request.headers;
            if (!failMarker.empty() && request.url.find(failMarker) != std::string::npos && failures > 0) {
                --failures;
                return {HttpOutcome::NoReply, 0, {}, "scripted: no reply"};
            }
        }
        HttpResult result = _inner->Send(request);
        ++finished;
        return result;
    }
    void Shutdown() override { _inner->Shutdown(); }
    bool IsShutDown() const override { return _inner->IsShutDown(); }

    std::vector<Sent> SentSoFar()
    {
        std::lock_guard lock(_mutex);
        return _sent;
    }

    std::string failMarker;
    std::atomic<int> finished{0};
    std::vector<std::pair<std::string, std::string>> lastHeaders;
    int failures = 0;

private:
    std::unique_ptr<HttpClient> _inner;
    std::mutex _mutex;
    std::vector<Sent> _sent;
};

class NetTest : public FrameworkTest {
protected:
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("zb-net-" + std::to_string(::getpid()));
    LoopbackServer loopback;
    std::shared_ptr<RecordingClient> client;

    void SetUp() override
    {
        DeviceID::Configure(folder);
        FrameworkTest::SetUp();
    }
    /// Starts the server and a manager whose production URL points at it.
    void StartServer(HttpClientOptions options = {})
    {
        loopback.Start();
        NetworkConfig config;
        config._prodBaseUrl = loopback.Origin() + "/zipquell/";
        NetworkMgr::SetDefaultConfiguration(config);
        client = std::make_shared<RecordingClient>(std::move(options));
        NetworkMgr::UseHttpClient(client);
        NetworkMgr::Startup();
    }
    void TearDown() override
    {
        FrameworkTest::TearDown();
        NetworkMgr::UseHttpClient(nullptr);
        NetworkMgr::SetDefaultConfiguration({});
        DeviceID::Configure({});
        std::filesystem::remove_all(folder);
    }
    /// Runs frames until the handle is done. The clock moves only across retry waits: an exchange
    /// in flight must not run into its time-out on a busy machine.
    void Wait(const CoroutineHandle& handle) { WaitJumping(handle); }
    /// Runs frames without moving the clock, except to jump it to the end of each retry wait, so
    /// that every exchange happens at an exact virtual time.
    void WaitJumping(const CoroutineHandle& handle)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!handle.IsDone()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            const double until = HttpWebRequestProcessor::WaitingUntil();
            if (!std::isnan(until) && until > clock.SteadySeconds())
                clock.Advance(until - clock.SteadySeconds());
            engine->Step();
            std::this_thread::yield();
        }
    }
    /// Runs frames without moving the clock until `done` holds; false after 20 s of real time.
    bool FramesUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            engine->Step();
            std::this_thread::yield();
        }
        return true;
    }
    /// Like FramesUntil, but moves the clock half a second a frame while no exchange is in flight,
    /// so that waits pass and no exchange runs into its time-out.
    bool FramesMovingWhileIdle(const std::function<bool()>& done)
    {
        return FramesUntil([&] {
            if (client && client->SentSoFar().size() == size_t(client->finished.load()))
                clock.Advance(0.5);
            return done();
        });
    }
    std::string Base() const { return loopback.Origin() + "/zipquell/"; }
    std::string StandardQuery() const { return "userId=" + DeviceID::Get() + "&gameId=nomlet"; }
};

} // namespace zb::test
