#pragma once
/// DebugMenu: a developer panel (coins, gems, account reset, experiment cohorts) that removes its
/// own object as soon as it wakes, so it never shows in the game; its operations stay as they are
/// for a build that keeps it. ABTestEntry is one row of its experiment list. DeepLinkListener
/// receives the links with which the game is opened and logs them.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "framework/routines/Routine.h"
#include "game/data/ExperimentEnrollmentModel.h"

namespace zb {

class DebugMenu : public Component {
public:
    Ref<SceneObject> _mainCavans;
    Ref<SceneObject> _main;
    Ref<SceneObject> _abTest;
    Ref<Text> _playerId;
    Ref<RecyclingList> _scrollView;
    /// The rows the list shows.
    std::vector<ExperimentEnrollmentModel> _rows;

    /// Never set: the panel destroys itself before anything could.
    static Ref<DebugMenu> _inst() { return s_inst; }

    void OnOpen();
    void OnClose();
    void OnCoins();
    void OnGems();
    void OnReset();
    void OnABTest();
    void OnABTestClose();
    void ChangeABTest(const std::string& experiment, const std::string& cohort);

protected:
    void Awake() override;
    void Start() override;

private:
    Routine DoPlayerRequest(std::string key);
    Routine DoReset();
    Routine DoChangeABTest(std::string experiment, std::string cohort);
    void FillList();

    static inline Ref<DebugMenu> s_inst;
};

class ABTestEntry : public Component {
public:
    Ref<Text> _text;
    ExperimentEnrollmentModel _model;

    void ScrollCellContent(const ExperimentEnrollmentModel& model);
    /// Asks for the other cohort of the row's experiment.
    void OnChange();
};

class DeepLinkListener : public Component {
public:
    void URLOpened(const std::string& url);
};

} // namespace zb
