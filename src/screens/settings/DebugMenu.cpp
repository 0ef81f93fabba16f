/*
 * Runs the developer panel's server operations and keeps the local data in step with the replies.
 * Each request waits under the loading overlay, and a good reply replaces the player or the
 * experiment list held by RemoteDataMgr, while a failed one leaves that data as it was. The
 * experiment list is always rebuilt from the login result, so a cohort change is stored there
 * first and then read back into the rows.
 */
#include "screens/settings/DebugMenu.h"

#include <algorithm>

#include "datastore/DeviceID.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/common/Widgets.h"
#include "game/data/LoginResultModel.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "net/AwsNetworkRequest.h"
#include "platform/KeyValueSettings.h"
#include "platform/Log.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {

void DebugMenu::Awake()
{
    // No instance is registered here, so ABTestEntry and DeepLinkListener get null from _inst()
    // and skip their calls to the panel.
    Destroy(OwnerRef());
}

void DebugMenu::Start()
{
    if (_playerId)
        _playerId->SetText(_playerId->GetText() + "Player ID: " + DeviceID::Get());
}

void DebugMenu::OnOpen()
{
    SetActive(_mainCavans, true);
}

void DebugMenu::OnClose()
{
    SetActive(_mainCavans, false);
}

void DebugMenu::OnCoins()
{
    CoroutineMgr::StartCoroutine(DoPlayerRequest("debug/coins"));
}

void DebugMenu::OnGems()
{
    CoroutineMgr::StartCoroutine(DoPlayerRequest("debug/gems"));
}

// The key is taken by value because the routine runs on after the click handler that started it
// has returned.
Routine DebugMenu::DoPlayerRequest(std::string key)
{
    auto request = AwsNetworkRequest<PlayerModel>::Get(std::move(key));
    co_yield WithLoadingOverlay(request);
    auto response = ResponseOf<PlayerModel>(request);
    auto data = RemoteDataMgr::_inst();
    // A new PlayerModel replaces the old one instead of being copied into it, so code that still
    // holds the earlier pointer keeps the earlier values and must fetch _player again.
    if (response && response->Success() && response->result && data)
        data->_player = std::make_shared<PlayerModel>(*response->result);
}

void DebugMenu::OnReset()
{
    // The answer arrives after this method has returned, so the callback holds a reference it can
    // test in case the panel has been destroyed meanwhile.
    Ref<DebugMenu> self = RefOf(*this);
    GenericDialog::ShowDialog(
        "Are you sure?", "This deletes your account permanently.",
        [self](int clicked) {
            // Only the value 1 starts the deletion; any other answer from the dialog changes
            // nothing.
            if (clicked == 1 && self)
                CoroutineMgr::StartCoroutine(self->DoReset());
        },
        GenericDialog::ButtonMode::TwoButton, true, "GD_BTN_CANCEL", "GD_BTN_OK", "GD_BTN_OK");
}

Routine DebugMenu::DoReset()
{
    KeyValueSettings::Current().DeleteAll();
    auto request = AwsNetworkRequest<PlayerModel>::Get("debug/reset");
    co_yield WithLoadingOverlay(request);
    auto response = ResponseOf<PlayerModel>(request);
    if (!response || !response->Success() || !response->result)
        co_return;
    if (auto data = RemoteDataMgr::_inst())
        data->_player = std::make_shared<PlayerModel>(*response->result);
    // Reached only after a good reply, so the scene starts with the new player already stored.
    Scene::Active().Load(1);
}

void DebugMenu::OnABTest()
{
    SetActive(_abTest, true);
    SetActive(_main, false);
    FillList();
}

void DebugMenu::OnABTestClose()
{
    SetActive(_abTest, false);
}

void DebugMenu::FillList()
{
    // Rows are rebuilt from nothing each time, and without a login result the list ends up empty
    // with a count of 0. An enrollment whose random is -1 passes the filter below, while one with
    // -2 is left out.
    _rows.clear();
    auto data = RemoteDataMgr::_inst();
    if (data && data->_loginResult)
        for (const ExperimentEnrollmentModel& e : data->_loginResult->experiments)
            if (e.random > -2)
                _rows.push_back(e);
    if (_scrollView)
        _scrollView->SetCount(int(_rows.size()));
}

void DebugMenu::ChangeABTest(const std::string& experiment, const std::string& cohort)
{
    CoroutineMgr::StartCoroutine(DoChangeABTest(experiment, cohort));
}

Routine DebugMenu::DoChangeABTest(std::string experiment, std::string cohort)
{
    using Experiments = std::vector<ExperimentEnrollmentModel>;
    auto request = AwsNetworkRequest<Experiments>::Get("debug/experiment", nullptr,
                                                       QueryParameters{{"experiment", experiment}, {"cohort", cohort}});
    co_yield WithLoadingOverlay(request);
    auto response = ResponseOf<Experiments>(request);
    if (!response || !response->Success() || !response->result) {
        Log::Error("debug", "error: {}", response && response->error ? response->error->message : "no reply");
        co_return;
    }
    // Must come before FillList, which reads the login result and not this response.
    if (auto data = RemoteDataMgr::_inst(); data && data->_loginResult)
        data->_loginResult->experiments = *response->result;
    FillList();
}

void ABTestEntry::ScrollCellContent(const ExperimentEnrollmentModel& model)
{
    _model = model;
    // A negative random marks the row, so an experiment "shop" in cohort "base" with random -1
    // reads "shop : base (overwritten)".
    SetText(_text, model.experiment + " : " + model.cohort + (model.random < 0 ? " (overwritten)" : ""));
}

void ABTestEntry::OnChange()
{
    // "enabled" switches to "base", and any other cohort, not just "base", switches to "enabled".
    if (auto menu = DebugMenu::_inst())
        menu->ChangeABTest(_model.experiment, _model.cohort == "enabled" ? "base" : "enabled");
}

void DeepLinkListener::URLOpened(const std::string& url)
{
    if (auto menu = DebugMenu::_inst(); menu && menu->_playerId)
        menu->_playerId->SetText(menu->_playerId->GetText() + "URL_" + url);
    Log::Error("deeplink", "tamsel: {}", url);
}

} // namespace zb
