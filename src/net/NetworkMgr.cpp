#include "net/NetworkMgr.h"

#include <stdexcept>

#include "engine/scene/SceneObject.h"
#include "framework/modules/ModuleComponent.h"
#include "net/RequestProcessor.h"
#include "platform/http/HttpClient.h"

namespace zb {
namespace {

NetworkConfig& DefaultConfiguration()
{
    static NetworkConfig configuration;
    return configuration;
}

std::shared_ptr<HttpClient>& SharedClient()
{
    static std::shared_ptr<HttpClient> client;
    return client;
}

} // namespace

NetworkMgr::NetworkMgr() : _configuration(DefaultConfiguration()) {}
NetworkMgr::~NetworkMgr() = default;

Ref<NetworkMgr> NetworkMgr::Inst()
{
    if (!IsRunning())
        Startup();
    return RefOf(*inst);
}

void NetworkMgr::Startup()
{
    if (IsRunning())
        return;
    if (OnApplicationQuitCaller::QuitCalled())
        throw std::logic_error("Tried to create NetworkMgr during game shutdown (which is not allowed)");
    Ref<SceneObject> holder = SceneObject::Create("NetworkMgr");
    holder->AddComponent<NetworkMgr>();
    holder->DontDestroyOnLoad();
}

bool NetworkMgr::IsRunning()
{
    return inst && !inst->IsDestroyPending() && !inst->IsDestroyed();
}

void NetworkMgr::StaticCleanup()
{
    if (inst)
        Destroy(RefOf<Object>(inst->Owner()));
}

const std::shared_ptr<const RetryPolicy>& NetworkMgr::DefaultRetryPolicy()
{
    static const std::shared_ptr<const RetryPolicy> policy = std::make_shared<const RetryPolicy>(2, 30.0f, 1.0f);
    return policy;
}

CoroutineHandle NetworkMgr::ExecuteRequest(std::shared_ptr<NetworkRequestBase> request)
{
    if (!requestProcessor)
        return nullptr;
    return requestProcessor->ExecuteRequest(std::move(request));
}

void NetworkMgr::SetDefaultConfiguration(NetworkConfig configuration)
{
    DefaultConfiguration() = std::move(configuration);
}

void NetworkMgr::UseHttpClient(std::shared_ptr<HttpClient> client)
{
    SharedClient() = std::move(client);
}

std::shared_ptr<HttpClient> NetworkMgr::Client()
{
    if (!SharedClient())
        SharedClient() = MakeCurlHttpClient();
    return SharedClient();
}

void NetworkMgr::Awake()
{
    if (IsRunning()) {
        Destroy(RefOf<Object>(*this)); // a second manager: the first stays in charge
        return;
    }
    inst = this;
    requestProcessor = std::make_unique<HttpWebRequestProcessor>(Client());
    requestProcessor->Initialize();
    requestProcessor->SetProxyToCurrentSystemProxy();
}

void NetworkMgr::OnApplicationPause(bool paused)
{
    if (!paused && requestProcessor)
        requestProcessor->SetProxyToCurrentSystemProxy();
}

void NetworkMgr::OnApplicationQuit()
{
    // Quitting must not wait out a time-out or a retry wait on the IO worker.
    if (requestProcessor)
        Client()->Shutdown();
}

void NetworkMgr::OnDestroy()
{
    if (requestProcessor)
        requestProcessor->Shutdown();
    requestProcessor.reset();
    if (inst == this)
        inst = nullptr;
}

} // namespace zb
