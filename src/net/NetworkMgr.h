#pragma once
/// NetworkMgr: the one gateway of game-server requests. It holds the server settings and the request
/// processor; typed requests can be built only while a manager runs and take the base URL and the
/// game schema from it. `Inst()` makes a persistent manager when none runs (never after quitting
/// began). A second manager that wakes while one runs removes itself.
///
/// Requests in flight belong to the coroutine manager: destroying the manager does not stop them.
/// Quitting the application ends a running exchange and any retry wait at once.
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "framework/routines/CoroutineHandle.h"
#include "net/NetworkConfig.h"
#include "net/RetryPolicy.h"

namespace zb {

class HttpClient;
class IRequestProcessor;
class NetworkRequestBase;

class NetworkMgr : public Component {
public:
    enum class RequestProcessorType { HTTP_WEB_REQUEST = 0, ENGINE_WEB_REQUEST = 1 };

    NetworkMgr();
    ~NetworkMgr() override;

    /// Read by nothing: the HTTP processor is always used.
    RequestProcessorType requestProcessorType = RequestProcessorType::HTTP_WEB_REQUEST;
    /// The server settings; a manager made on demand takes the deployment's (SetDefaultConfiguration).
    NetworkConfig _configuration;

    /// The running manager, made on demand; throws std::logic_error once quitting has begun.
    static Ref<NetworkMgr> Inst();
    static void Startup();
    static bool IsRunning();
    /// Destroys the object of the running manager.
    static void StaticCleanup();
    /// (2 retries, 30 s, 1 s): three attempts with waits of 2 and 4 seconds.
    static const std::shared_ptr<const RetryPolicy>& DefaultRetryPolicy();

    const std::string& BaseURL() const { return _configuration._prodBaseUrl; }
    /// Starts the request; a null handle when this manager has no processor.
    CoroutineHandle ExecuteRequest(std::shared_ptr<NetworkRequestBase> request);

    // Chosen by the app (and tests) before the first manager wakes.
    static void SetDefaultConfiguration(NetworkConfig configuration);
    /// The client that every processor uses; libcurl when none was given.
    static void UseHttpClient(std::shared_ptr<HttpClient> client);

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    static std::shared_ptr<HttpClient> Client();

    std::unique_ptr<IRequestProcessor> requestProcessor;
    static inline NetworkMgr* inst = nullptr;
};

} // namespace zb
