/*
 * Fills and runs the shared reward dialog one request at a time. Both entry points pack their
 * arguments into a Request and pass it to Begin, which claims the dialog through _isReady and
 * starts DoShow. That routine fills the rows, shows the canvas and sleeps until Press records a
 * button, which becomes the result of the caller's handle. The share button runs a second routine
 * beside it, guarded by _sharing, which closes the dialog through the same Press path once the
 * share has succeeded or failed.
 */
#include "screens/rewards/RewardUI.h"

#include "engine/scene/SceneObject.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/common/GameState.h"
#include "game/common/TextArgs.h"
#include "game/common/Widgets.h"
#include "game/core/SceneInstance.h"
#include "game/data/GameConfigModel.h"
#include "game/data/LongStaticExtensions.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/data/RunnerModel.h"
#include "game/data/RunnerStatsModel.h"
#include "game/home/RunnerConfig.h"
#include "game/views/NomletUI.h"
#include "platform/Log.h"
#include "platform/social/SocialNetwork.h"
#include "screens/social/InviteUICtrl.h"
#include "screens/speedboost/SpeedBoostUI.h"
#include "screens/tutorial/TutorialMgr.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

/// A currency row: shown with "X <amount>" when the amount is above 0.
void FillAmount(const RewardUI::UIEntry& row, int64_t amount, const std::string& shown)
{
    // The raw amount decides whether the row shows, while the text arrives ready made, so coins
    // can use their own number format. An amount of 0 or less hides the row and leaves its old
    // text in place.
    SetActive(row._go, amount > 0);
    if (amount > 0)
        SetText(row._text, "X " + shown);
}

} // namespace

void RewardUI::Awake()
{
    if (!ClaimInstance(s_inst, *this)) {
        Log::Error("rewards", "dup instance");
        Destroy(OwnerRef());
        return;
    }
    _isReady = true;
}

void RewardUI::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
}

CoroutineHandle RewardUI::Show(int nomletLevel, const std::string& nomletName, int nomletCount, int gems, int tickets,
                               int64_t coins, const std::string& title, const std::string& description,
                               bool facebookShare)
{
    if (!s_inst)
        return {};
    // The values are matched to Request's fields by position, so the order here must follow the
    // struct's declaration. The three flags come last there and keep their false defaults unless
    // set below.
    Request request{nomletLevel, nomletName, nomletCount, gems,        tickets,
                    coins,       title,      description, "GD_BTN_OK", "GD_BTN_CANCEL"};
    request.share = facebookShare;
    return s_inst->Begin(std::move(request));
}

CoroutineHandle RewardUI::ShowForFreeUpgrade(int nomletLevel, const std::string& nomletName, int nomletCount, int gems,
                                             int tickets, int coins, const std::string& title,
                                             const std::string& description, const std::string& firstButtonText,
                                             const std::string& secondButtonText)
{
    Request request{nomletLevel, nomletName,      nomletCount,     gems, tickets, int64_t(coins), title,
                    description, firstButtonText, secondButtonText};
    request.secondButton = true;
    request.closeButton = true;
    return Begin(std::move(request));
}

CoroutineHandle RewardUI::Begin(Request request)
{
    if (!_isReady)
        return {};
    // Cleared before the routine starts, so a second call is refused from this point on and cannot
    // overwrite the rows of the first.
    _isReady = false;
    return CoroutineMgr::StartCoroutine(DoShow(std::move(request)));
}

Routine RewardUI::DoShow(Request request)
{
    // Registered before anything else, so the dialog is freed again however the routine ends. The
    // reference is tested because the component may be gone by then.
    CoroutineMgr::RegisterCleanup(Cleanup([self = RefOf(*this)] {
        if (self)
            self->_isReady = true;
    }));
    Fill(request);
    SetActive(_canvasGO, true);
    // Drops a press left over from an earlier request, which would otherwise end this wait at
    // once. Nothing yields between showing the canvas and this reset, so no tap on the new dialog
    // is lost.
    _isClicked = false;
    co_yield WaitUntil([this] { return _isClicked; });
    CoroutineMgr::SetReturnValue(_pressedButton);
    if (_nomletUI)
        _nomletUI->DestroyNomlet();
    SetActive(_canvasGO, false);
}

void RewardUI::Fill(const Request& request)
{
    SetText(_title, request.title);
    SetText(_description, request.description);
    // FillRunner returns early when there is no runner to show, so the previous model has to be
    // removed here rather than there.
    if (_nomletUI)
        _nomletUI->DestroyNomlet();
    FillRunner(request);
    FillAmount(_gems, request.gems, std::to_string(request.gems));
    FillAmount(_tickets, request.tickets, std::to_string(request.tickets));
    FillAmount(_coins, request.coins, LongStaticExtensions::ToFormatString(request.coins));
    SetText(_button1Text, request.first);
    SetActive(_cancelButtonGO, request.secondButton);
    if (request.secondButton)
        SetText(_button2Text, request.second);
    SetActive(_closeButtonGO, request.closeButton);
    SetActive(_facebookButtonObj, request.share);
    if (request.share) {
        // Kept for OnFacebookClicked, which runs later and has no access to the request. It
        // changes only with requests that offer the share button.
        _nomletLevel = request.level;
        // Integer division drops the remainder: 1800 gives 30, and 100 gives 1.
        const int minutes = CurrentConfig().speed_boost_fb_time / 60;
        SetText(_facebookBonusTextUI, FormatArgs(Localizer::Get("REWARD_UI_FB_BONUS"), {std::to_string(minutes)}));
    }
}

void RewardUI::FillRunner(const Request& request)
{
    auto config = RunnerConfigDB::_inst();
    // Level 0 means a reward without a runner. It gives null stats, just as a missing
    // configuration does, and the row is then hidden below.
    auto stats = request.level != 0 && config ? config->GetStatsForLevel(request.level) : nullptr;
    // A level without a stats row has nothing to show: the row hides rather than show zeros.
    SetActive(_nomlet._go, stats != nullptr);
    if (!stats)
        return;
    std::string label;
    // With the name "Rex", a count of 3 gives "Rex x3" and a count of 0 gives plain "Rex". An
    // empty name leaves the label empty whatever the count is.
    if (!request.name.empty())
        label = request.count > 0 ? request.name + " x" + std::to_string(request.count) : request.name;
    SetText(_nomlet._text, label);
    if (_nomletUI)
        _nomletUI->SpawnNomlet(request.level);
    const GameConfigModel& limits = CurrentConfig();
    // The widget names differ from the stats they show: attack shows Acceleration, speed shows
    // TopSpeed and steal shows Handling. The bars below use the same pairing.
    SetText(_nomlet._attackText, std::to_string(stats->Acceleration()));
    SetText(_nomlet._speedText, std::to_string(stats->TopSpeed()));
    SetText(_nomlet._stealText, std::to_string(stats->Handling()));
    // Each bar is the stat as a fraction of its configured maximum, so 30 of 120 fills 0.25. The
    // casts keep the division from being done in whole numbers.
    SetFill(_nomlet._attackBarImg, float(stats->Acceleration()) / float(limits.nomlet_max_attack));
    SetFill(_nomlet._speedBarImg, float(stats->TopSpeed()) / float(limits.nomlet_max_speed));
    SetFill(_nomlet._stealBarImg, float(stats->Handling()) / float(limits.nomlet_max_steal));
}

void RewardUI::OnFacebookClicked()
{
    if (_sharing)
        return;
    // Set before the routine starts, so a quick second tap returns above. The cleanup in
    // DoShareForBoost clears it on each way out, which makes the button usable again.
    _sharing = true;
    CoroutineMgr::StartCoroutine(DoShareForBoost(_nomletLevel));
}

Routine RewardUI::DoShareForBoost(int level)
{
    CoroutineMgr::RegisterCleanup(Cleanup([self = RefOf(*this)] {
        if (self)
            self->_sharing = false;
    }));
    auto invite = InviteUICtrl::_inst();
    if (!invite)
        co_return;
    auto share = invite->ShareToFacebook("nomlet_level_up", level);
    co_yield share;
    auto result = share.ResultOr<std::shared_ptr<const SocialResult>>(nullptr);
    // A share without a result is treated like a cancelled one: no message appears and the player
    // can try again or close the dialog.
    if (!result || result->cancelled)
        co_return; // the dialog stays open
    if (!result->error.empty()) {
        co_yield GenericDialog::ShowMessage("GD_TITLE_OOPS", "GD_MSG_SOMETHING_WRONG");
        OnCloseClick();
        co_return;
    }
    auto data = RemoteDataMgr::_inst();
    auto boost = data ? data->AddSpeedBoost("fb") : CoroutineHandle();
    co_yield boost;
    if (boost.ResultOr(false)) {
        // The dialog is started first and awaited only after the refresh, so the speed boost
        // screen is up to date while the message is still showing.
        auto dialog = GenericDialog::ShowMessage("GD_TITLE_SUCCESS", "GD_MSG_FB_SPEEDBOOST");
        if (auto speed = SpeedBoostUI::Inst()) // its ticker and the earning rate follow the new boost
            speed->RefreshUI();
        co_yield dialog;
    } else
        co_yield GenericDialog::ShowMessage("GD_TITLE_OOPS", "GD_MSG_SOMETHING_WRONG");
    OnCloseClick();
}

void RewardUI::Press(PressedButton button)
{
    // Only records the choice; DoShow notices the flag, returns the button and hides the canvas.
    // Each press also gives the tutorial a chance to move on, including the close that ends a
    // share.
    _pressedButton = button;
    _isClicked = true;
    if (auto tutorial = TutorialMgr::_inst())
        tutorial->CheckAndDoQuestTutorial();
}

} // namespace zb
