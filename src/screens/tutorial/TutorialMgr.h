#pragma once
/// TutorialMgr: guidance over the live home screen. It has no screen of its own: a message banner,
/// a few pointing fingers, and while it leads it may lock some home buttons and pause free drops.
///
/// - A brand-new player is led through a first run: buy a runner, buy a second, merge the two, put
///   the result on the track. Reminders follow in the same scene run: the chest, the quick buy, the
///   track, and recalling and merging two level-2 runners. A finger points at the free speed try.
/// - Other screens start the rest at their moments: the first battle's messages, the battle-end
///   message, the roster toggle finger, the quest tutorial, the quest-button finger while the
///   battle unlock can be claimed, and the UFO's free runners when a quick buy cannot be paid.
///
/// Every guidance tests the others' flags before it shows anything, so one shows at a time. Scene
/// singleton; every routine runs on the main thread. The concerns live in separate sources: life,
/// messages and queries; the first run; the reminders; the battle, quest and UFO guidance.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"

namespace zb {

class Button;
class Canvas;
struct PlayerModel;
class QuestTutorialShow;
class RunnerHome;
class SceneObject;
class Text;

class TutorialMgr : public Component {
public:
    /// One guidance message: the banner's text key and where the banner stands for it.
    struct Entry {
        std::string _name;
        std::string _message; ///< localisation key
        Vec3 _position{0};    ///< the banner's local position
        float _moveToTime = 0.5f;
        bool _animate = true;
    };

    static inline const std::string KEY_FIRST_TIME_NOT_ENOUGHT_COINS = "__KEY_FIRST_TIME_NOT_ENOUGHT_COINS__";
    static Ref<TutorialMgr> _inst() { return s_inst; }

    // The guidance layer and the home buttons it locks.
    Ref<Canvas> _canvas;
    int _raisedSortOrder = 0;    ///< the canvas's order while the battle-end message shows over the result
    int _overOfferSortOrder = 0; ///< the canvas's order while the speed offer's message shows over it
    Ref<SceneObject> _inboxButtonObj, _trashButtonObj, _freeGemButtonObj;
    Ref<Button> _instantBuyButon, _chestButton, _nomletShopButton;
    // Fingers and the banner.
    Ref<SceneObject> _quickBuyFinger, _chestFinger, _homeDecoFinger, _homeDecoStartingLine, _speedFinger;
    Ref<SceneObject> _bannerObj;
    Ref<Text> _messageTextUI;
    Ref<SceneObject> _combatHudObj; ///< while active no home guidance starts
    /// Indices 0 to 7: the first run's messages; 8 and 9: the chest reminder's; the rest by name.
    std::vector<Entry> _entries;

    Vec3 _homeFingerChildPos{0};
    float _homeFingerMoveTime = 0.5f;
    Vec3 _homeFingerTrackOffset{0};
    float _homeFingerTrackMoveTime = 1.5f;

    // The battle HUD, the result screen and the quest button.
    Ref<SceneObject> _toggleBattleFinger;
    Ref<Button> _toggleBattleButtonObj;
    Ref<SceneObject> _combatButtonObj, _nextBattleButtonObj, _cancelBattleButtonObj, _battleInfoButtonObj;
    Ref<SceneObject> _battleEnemyNomletGroup, _battleMineNomletGroup;
    Ref<SceneObject> _battleHudFingerObj; ///< the battle HUD hides it when it next opens
    Ref<Button> _winGoHomeButton, _winNextButton;
    Ref<SceneObject> _questHudFingerObj;
    Ref<QuestTutorialShow> _questShow;

    int _curEntryIdx = 0;
    bool _treasureChestRemind = false;
    bool _remindPurchase = false;
    bool _remindPuttingToTrack = false;
    bool _remindCallbackNomlet = false;
    bool _remindingQuest = false;
    bool _runningUFOTutorial = false;
    bool _runningBattleUnlocked = false;
    CoroutineHandle _homeDecoFingerMoveCo;
    CoroutineHandle _puttingTrackCo;
    int _firstTimeNotEnoughCoins = 1;

    // Preferences, read on first use.
    bool EverBattled();
    void SetEverBattled(bool value);
    bool EverShownStrategyTutorial();
    void SetEverShownStrategyTutorial(bool value);
    int BattleTimes();
    void SetBattleTimes(int value);
    bool BattleToggleButtonPressed();
    /// Every press of the roster toggle sets it; the toggle finger stops for good.
    void SetBattleToggleButtonPressed(bool value);
    static bool EverShowQuestTutorial();
    static void SetEverShowQuestTutorial(bool value);

    void ShowMessage(const Entry* entry);
    void HideMessage();
    const Entry* FindEntry(const std::string& name) const;
    /// Locks the home UI: free drops paused, inbox, trash and free-gem buttons hidden, quick buy,
    /// chest and runner shop not interactive. ReEnableEverything undoes each.
    void SetupTutorial();
    void ReEnableEverything();

    bool IsAnyRunnerRunning() const;
    bool CheckRemindPuttingTrack() const;
    bool ShouldRemindCallbackNomlet() const;
    bool CheckPurchaseRecordsForLevel1(int requiredTotal) const;
    bool OnlyOneNomletAtHome() const;
    std::vector<Ref<RunnerHome>> FindTwoPlanes() const;
    std::vector<Ref<RunnerHome>> FindTwoLevel2Planes(bool requireAtTable) const;
    Ref<RunnerHome> FindHighestDockNomlet() const;
    /// Restarts the put-on-track reminder from its first wait (the quest guidance steps in).
    void PauseDoRemindPuttingToTrack();

    // Entry points of the other screens.
    CoroutineHandle CheckAndShowTutorialForBattle(std::shared_ptr<PlayerModel> opponent);
    /// The battle-end message when the last opponent was the tutorial opponent; null otherwise.
    CoroutineHandle CheckBattleEndWinTutorial();
    /// The quest tutorial once quests are open and battles are not; null otherwise.
    CoroutineHandle CheckAndDoQuestTutorial();
    void StartBattleUnlockedTutorial();
    /// Called before each quick buy of a runner of `level`: may start the UFO's free runners.
    void StartFree4Nomlet(int level);
    void EndFree4Nomlet();
    void OnFingerEnd() { _runningUFOTutorial = false; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    /// Starts one of the guidance's routines; they all stop when the guidance goes.
    CoroutineHandle Run(Routine routine);

    Routine DoStart();
    Routine DoTutorial();
    void NextMessage();
    Routine DoMoveFingersBetweenTwoPlanes(std::vector<Ref<RunnerHome>> homes);
    Routine DoMoveFingerToTrack();
    void StopHomeFinger();

    Routine DoShowTreasureChest();
    Routine DoRemindPurchase();
    Routine DoRemindPuttingToTrack();
    Routine DoRemindCallbackNomlet();
    Routine DoCheckShowSpeedFinger();
    Routine DoSpeedTutorial();
    bool CombatHudShows() const;
    bool SpeedOfferShows() const;
    bool SpeedFingerShows() const;

    Routine DoShowBattleTutorial(std::shared_ptr<PlayerModel> opponent);
    Routine DoFirstBattleMessages();
    Routine DoBattleEndTutorial();
    Routine DoQuestTutorial();
    Routine DoBattleUnlockedTutorial();
    void SetupForBattle();
    void ReenableForBattle();

    /// A routine step that waits for a key or pointer pressed in the frame of the check.
    static bool Tapped();

    std::vector<CoroutineHandle> _routines;
    int _everBattled = -1, _everShownStrategyTutorial = -1, _battleTimes = -1, _battleToggleButtonPressed = -1;
    static inline Ref<TutorialMgr> s_inst;
};

} // namespace zb
