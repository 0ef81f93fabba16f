#include "app/GameSetup.h"

#include <filesystem>
#include <string>
#include <vector>

#include "datastore/DeviceID.h"
#include "datastore/SavedData.h"
#include "datastore/sync/TrovixSyncNamespaces.h"
#include "engine/Engine.h"
#include "engine/anim/TweenSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/EventSystem.h"
#include "framework/modules/Modules.h"
#include "game/startup/InitializeApp.h"
#include "game/startup/Reloader.h"
#include "net/DeploymentSettings.h"
#include "net/NetworkMgr.h"
#include "net/analytics/AnalyticsMgr.h"
#include "net/analytics/AnalyticsNamespace.h"
#include "net/analytics/AnalyticsTest.h"
#include "platform/AudioDevice.h"
#include "platform/http/HttpClient.h"
#include "platform/store/StorePackage.h"
#include "purchases/TrovixIAPManager.h"
#include "purchases/TrovixIAPSyncNamespace.h"
#include "sandbox/analytics/FileAnalytics.h"
#include "sandbox/store/SandboxStore.h"
#include "platform/push/PushServices.h"
#include "sandbox/analytics/FileAnalytics.h"
#include "sandbox/notifications/SandboxPush.h"
#include "sandbox/userpool/SandboxMailSheet.h"
#include "sandbox/userpool/SandboxUserPool.h"
#include "scenes/debug/PerformanceOverlay.h"
#include "scenes/gemstore/GemStoreScreen.h"
#include "scenes/home/FieldScene.h"
#include "scenes/play/PlayScene.h"
#include "scenes/signin/SignInScene.h"
#include "screens/notifications/PushNotificationMgr.h"

namespace zb {
namespace {

/// Pointer events that no widget takes go to the collider under the pointer.
void ConnectWorldPointer(EventSystem& events)
{
    // The camera is looked up on each call, so the raycaster keeps working when a scene change
    // replaces the main camera. The ray reaches 1000 units with every mask bit set; no camera or
    // no hit gives an empty reference.
    events.SetWorldRaycaster([](Vec2 screenPoint) -> Ref<SceneObject> {
        auto camera = Camera::Main();
        if (!camera)
            return {};
        auto hit = Physics::Raycast(camera->ScreenPointToRay(screenPoint), 1000.0f, ~0u);
        return hit && hit->collider ? hit->collider->OwnerRef() : Ref<SceneObject>();
    });
}

} // namespace

GameServices::GameServices(const std::filesystem::path& dataFolder, KeyValueSettings* settings,
                           const std::string& serverUrl)
    : _engineAnalytics(std::make_unique<sandbox::FileEngineAnalytics>(dataFolder / "analytics.jsonl")),
      _cloudAnalytics(std::make_unique<sandbox::FileCloudAnalytics>(dataFolder / "cloud_analytics.jsonl")),
      _http(MakeCurlHttpClient()),
      _pushMessaging(std::make_unique<sandbox::SandboxPushMessaging>()),
      _pushEndpoints(std::make_unique<sandbox::SandboxPushEndpoints>()),
      _launchData(std::make_unique<sandbox::SandboxLaunchData>()),
      _localNotifications(std::make_unique<sandbox::SandboxLocalNotifications>())
{
    DeviceID::Configure(dataFolder);
    DeploymentSettings deployment = DeploymentSettings::LoadShipped();
    // Replaced before the configuration is handed over, so the default configuration already
    // carries this run's server.
    deployment.network._prodBaseUrl = serverUrl;
    NetworkMgr::SetDefaultConfiguration(deployment.network);
    // The member keeps its own share of the client, which lets the destructor still shut it down
    // after NetworkMgr has let go.
    NetworkMgr::UseHttpClient(_http);
    AnalyticsServices analytics;
    analytics.engine = _engineAnalytics.get();
    analytics.cloud = _cloudAnalytics.get();
    analytics.settings = settings;
    // The lookup gets a client of its own, so its limit of 65,536 bytes (64 << 10) does not apply
    // to the game's other requests.
    HttpClientOptions geoLookup;
    geoLookup.maxBodyBytes = 64 << 10; // a location is a few hundred bytes
    analytics.http = MakeCurlHttpClient(geoLookup);
    analytics.geoLookupUrl = deployment.GeoLookupUrl();
    analytics.ids = deployment.analytics;
    AnalyticsMgr::Configure(std::move(analytics));
    AnalyticsTest::Configure(_cloudAnalytics.get(), deployment.analyticsTest);
    AnalyticsNamespace::Register();
    sandbox::SandboxStore::Options store;
    store.file = dataFolder / "store_purchases.json";
    store.receiptKey = deployment.sandboxStoreKey;
    // The catalogue must be complete before the options are moved into the store below.
    for (const auto& row : NewIAP::IAPProductsDB::ShippedRows())
        store.catalogue.push_back({row.productId, row.title, row.cents});
    _store = std::make_unique<sandbox::SandboxStore>(std::move(store));
    _store->SetPresenter([](const sandbox::SandboxStore::SheetRequest& request, std::function<void(bool)> answer) {
        ShowStoreSheet(request.productTitle, request.price, std::move(answer));
    });
    InstallStorePackage(_store.get());
    _userPool =
        std::make_unique<sandbox::SandboxUserPool>(deployment.userPool._userPoolId, deployment.userPool._appClientId);
    sandbox::SandboxUserPool::Install(_userPool.get());
    push::Services pushServices;
    pushServices.messaging = _pushMessaging.get();
    // Captures the raw endpoint pointer, which stays valid until the members are destroyed; the
    // destructor installs empty push services before that.
    pushServices.endpoints = [endpoints = _pushEndpoints.get()](const std::string& identityPoolId) {
        return endpoints->CreateClient(identityPoolId);
    };
    pushServices.bridge = _launchData.get();
    pushServices.local = _localNotifications.get();
    push::Install(std::move(pushServices));
}

// Takes the installations down while every member is still alive, since members are destroyed only
// after this body ends. A new service that hands out a raw pointer in the constructor needs its
// counterpart here.
GameServices::~GameServices()
{
    // The purchase manager stops while the store package is still installed.
    NewIAP::TrovixIAPManager::Shutdown();
    InstallStorePackage(nullptr);
    PushNotificationMgr::StaticCleanup();
    push::Install({});
    sandbox::SandboxUserPool::Install(nullptr);
    TrovixSyncNamespaces::StaticCleanup();
    AnalyticsNamespace::StaticCleanup();
    AnalyticsTest::Configure(nullptr, {});
    AnalyticsMgr::StaticCleanup();
    NetworkMgr::SetDefaultConfiguration({});
    // Closing the kept-alive connections lets a local server stop at once.
    NetworkMgr::UseHttpClient(nullptr);
    // Works on the member's own share. In RunGame the local server is declared before the services
    // and so is destroyed after them, when these connections are already closed.
    _http->Shutdown();
    DeviceID::Configure({});
}

void InstallSavedGameData(const std::filesystem::path& dataFolder, const std::filesystem::path& picturesFolder,
                          KeyValueSettings* settings)
{
    InstallSavedData({dataFolder, picturesFolder, settings, DeploymentSettings::LoadShipped().storeKey});
    NewIAP::TrovixIAPSyncNamespace::Register(); // its records stand on the store's types
}

void CheckFonts()
{
    // Takes the list from the text layout cache itself, so the check covers the display, body and
    // fallback fonts configured there. It stops at the first missing file; a folder of that name
    // counts as missing, while a link to a regular file passes.
    const FontFiles& files = TextLayoutCache::Get().GetFontFiles();
    std::vector<std::string> all{files.display, files.body};
    all.insert(all.end(), files.fallbacks.begin(), files.fallbacks.end());
    for (const std::string& file : all)
        if (!std::filesystem::is_regular_file(file))
            throw FontError("missing font file " + file + " (install the packages in deps/debian-packages.txt)");
}

void InstallGame(Engine& engine, Window* window, std::unique_ptr<AudioDevice> audio)
{
    framework::InstallModules(engine);
    // Has to be added before Boot, which RunGame calls after this function.
    engine.AddBeforeFirstScene(&InitializeApp::OnInitializeApp);
    engine.AddSystem(std::make_unique<TweenSystem>());
    engine.AddSystem(std::make_unique<PhysicsSystem>());
    ConnectWorldPointer(engine.AddSystem(std::make_unique<EventSystem>()));
    engine.AddSystem(std::make_unique<AudioSystem>(std::move(audio)));
    engine.AddSystem(std::make_unique<sandbox::StorePump>());
    // Added even when the window is null; the engine then has a renderer system but rendering is
    // switched off below. The engine gets only a raw window pointer, so the caller keeps the
    // window alive longer than the engine.
    engine.AddSystem(std::make_unique<Renderer>(window));
    engine.SetWindow(window);
    engine.SetRendering(window != nullptr);
}

void RegisterScenes(Engine& engine, bool overlay)
{
    // The flag is captured by value because the builder runs after this function has returned.
    engine.GetScene().Register(kPlayScene, "play", [overlay] {
        BuildPlayScene();
        if (overlay)
            BuildPerformanceOverlay();
    });
    engine.GetScene().Register(kReloadScene, "reload", [] {
        SceneObject::Create("Reloader")->AddComponent<Reloader>()->_sceneIndex = kPlayScene;
    });
    engine.GetScene().Register(kFieldScene, "field", [] {
        SceneObject::Create("AnalyticsMgr")->AddComponent<AnalyticsMgr>();
        BuildFieldScene();
    });
    // The pool is looked up when the scene is built, not when it is registered. Without an
    // installed pool the panel is built alone, with no mail sheet.
    engine.GetScene().Register(kSignInScene, "sign-in", [] {
        BuildSignInScene();
        if (auto* pool = sandbox::SandboxUserPool::Installed())
            sandbox::SandboxMailSheet::Build(pool);
    });
}

} // namespace zb
