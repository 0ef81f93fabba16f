/*
 * Drives the start-up screen from one coroutine that polls the login state and the shared loading
 * overlay frame by frame. Awake claims the singleton and prepares the slides; Start launches
 * DoShowLoading, which first awaits DoStory when the story is due. From its loop it either fills
 * the bar and closes the screen, or hands over to DoFailedLogin, which ends in a restart. The
 * waiting text is one hold on the overlay, and both ways out of the loop give it back.
 */
#include "game/startup/StartUpLoading.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "framework/routines/CoroutineMgr.h"
#include "framework/util/Ease.h"
#include "game/common/TextArgs.h"
#include "game/core/SceneInstance.h"
#include "game/data/RemoteDataMgr.h"
#include "game/startup/ReloaderMain.h"
#include "platform/KeyValueSettings.h"
#include "platform/Log.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

constexpr int kStopFrames = 10;
constexpr int kClosingFrames = 20;

void SetAlpha(ImageView& image, float alpha)
{
    image.SetColor(image.GetColor().WithAlpha(alpha));
}

} // namespace

bool StartUpLoading::IsActive() const
{
    return (_canvasGO && _canvasGO->ActiveSelf()) || (_firstTimeGO && _firstTimeGO->ActiveSelf());
}

void StartUpLoading::Awake()
{
    if (!ClaimInstance(s_inst, *this)) {
        Log::Error("startup", "dup instances");
        Destroy(OwnerRef());
        return;
    }
    // A missing key reads as 1, so a fresh install counts as the first run. With the story
    // disabled the key is left alone, and the story can still play once it is enabled.
    _isFirstTime = KeyValueSettings::Current().GetInt(FIRST_TIME_SHOW_KEY, 1) == 1 && _enableStorySequence;
    if (!_isFirstTime)
        return;
    if (_firstTimeGO)
        _firstTimeGO->SetActive(true);
    for (size_t i = 0; i < _slides.size(); ++i) {
        if (!_slides[i]._image)
            continue;
        _slides[i]._image->Owner().SetActive(i == 0);
        SetAlpha(*_slides[i]._image, i == 0 ? 1.0f : 0.0f);
    }
}

void StartUpLoading::Start()
{
    _showCo = CoroutineMgr::StartCoroutine(DoShowLoading());
}

void StartUpLoading::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
    // The loading screen ends with its scene: left running, it would hold the next scene's overlay
    // and that scene's own loading screen would wait on it for ever.
    CoroutineMgr::StopCoroutine(_showCo);
    _showCo = nullptr;
}

// The first slide needs no fade-in, since Awake left it opaque. Later ones fade by elapsed time:
// with a transition of 0.5 s, alpha is 0.5 after 0.25 s. Images are checked again after each wait,
// as they can be destroyed during it.
Routine StartUpLoading::DoStory()
{
    for (size_t i = 0; i < _slides.size(); ++i) {
        Ref<ImageView> image = _slides[i]._image;
        if (i > 0 && image) {
            image->Owner().SetActive(true);
            const float begun = Time::time();
            while (image && Time::time() - begun < _slideTransition) {
                SetAlpha(*image, (Time::time() - begun) / _slideTransition);
                co_yield nullptr;
            }
            if (image)
                SetAlpha(*image, 1);
        }
        co_yield _slides[i]._seconds;
        if (image)
            image->Owner().SetActive(false);
    }
    for (size_t i = 0; i + 1 < _slides.size(); ++i)
        if (_slides[i]._image)
            SetAlpha(*_slides[i]._image, 0);
    if (!_slides.empty() && _slides.back()._image) {
        Ref<ImageView> last = _slides.back()._image;
        const float from = last->GetColor().a;
        const float begun = Time::time();
        while (last && Time::time() - begun < _slideTransition) {
            SetAlpha(*last, from * (1 - (Time::time() - begun) / _slideTransition));
            co_yield nullptr;
        }
        if (last)
            SetAlpha(*last, 0);
    }
    // Written only after the last slide, so quitting halfway through shows the story again at the
    // next start.
    KeyValueSettings::Current().SetInt(FIRST_TIME_SHOW_KEY, 0);
    if (_firstTimeGO)
        _firstTimeGO->SetActive(false);
}

Routine StartUpLoading::DoShowLoading()
{
    // Taken before the story, so the slides count towards both times below: after a story of 12 s,
    // the default timeout of 10 s has already passed on the first turn of the loop.
    const float startTime = Time::time();
    SetBarScale(0);
    if (_isFirstTime) {
        co_yield DoStory();
        auto data = RemoteDataMgr::_inst();
        if (data && data->IsLoginDone() && !LoadingUI::IsShowing()) {
            if (_canvasGO)
                _canvasGO->SetActive(false);
            co_return;
        }
    }
    if (_canvasGO)
        _canvasGO->SetActive(true);
    int stopCounter = kStopFrames;
    _fraction = 0;
    bool waiting = false;
    for (;;) {
        auto data = RemoteDataMgr::_inst();
        // The screen also waits for the login itself: an overlay let go by someone else's mistake
        // must not close it before the login has succeeded or failed.
        const bool onlyOurs = LoadingUI::RefCount() == 1 && waiting;
        const bool settled = (!LoadingUI::IsShowing() || onlyOurs) && data && data->IsLoginDone();
        // One unsettled frame puts the count back to 10, so a short gap between two holds of the
        // overlay does not close the screen.
        stopCounter = settled ? stopCounter - 1 : kStopFrames;
        if (!waiting && Time::time() - startTime > _initialLoadTimeout) {
            waiting = true;
            LoadingUI::ShowLoadingUI(kWaitingText);
        }
        if (data && data->_isLoginFailed) {
            co_yield DoFailedLogin(waiting);
            co_return;
        }
        UpdateBar(std::min(1.0f, (Time::time() - startTime) / _timeTo100));
        if (stopCounter <= 0) {
            if (waiting)
                LoadingUI::HideLoadingUI();
            break;
        }
        co_yield nullptr;
    }
    for (int frame = 0; frame < kClosingFrames; ++frame) {
        UpdateBar(1);
        co_yield nullptr;
    }
    SetBarScale(1);
    if (_canvasGO)
        _canvasGO->SetActive(false);
}

Routine StartUpLoading::DoFailedLogin(bool waitingShown)
{
    if (waitingShown)
        LoadingUI::HideLoadingUI();
    // Shared with the callback, which the dialog may keep after this routine has ended.
    auto pressed = std::make_shared<bool>(false);
    GenericDialog::ShowDialog(
        Localizer::Get("GD_TITLE_NETWORK_ERROR"), Localizer::Get("GD_MSG_NETWORK_ERROR"),
        [pressed](int) { *pressed = true; }, GenericDialog::ButtonMode::OneButton, true, "GD_BTN_OK", "GD_BTN_CANCEL",
        "GD_BTN_OK");
    // A dialog that something else replaced or closed still leads to the restart, or the game would
    // stay behind its loading screen.
    co_yield WaitUntil([pressed] { return *pressed || !GenericDialog::IsShowing(); });
    ReloaderMain::Reload();
}

void StartUpLoading::UpdateBar(float target)
{
    _fraction = Ease::Towards(_fraction, target, 0.99f, Time::deltaTime());
    SetBarScale(_fraction);
    // The percentage is cut, not rounded: 0.999 shows as 99.
    if (_loadingText)
        _loadingText->SetText(FormatArgs(Localizer::Get("STARTUP_LOADING"), {std::to_string(int(_fraction * 100))}));
}

void StartUpLoading::SetBarScale(float x)
{
    if (_barTrans)
        _barTrans->transform().SetLocalScale({x, 1, 1});
}

} // namespace zb
