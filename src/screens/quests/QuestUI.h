#pragma once
/// QuestUI: the quest screen. It lists the player's quests from the login reply in the quest order,
/// at most the configured number, each with its progress, its reward and, once complete, a claim
/// button; it shows the gem, coin and ticket balances and keeps the home HUD's quest badge counting
/// the quests ready to claim. Opening claims the battle-unlock quest silently once battles are open,
/// and never lists it then. One opening runs at a time. Scene singleton, main thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/CoroutineMgr.h"
#include "framework/routines/Routine.h"
#include "game/data/QuestModel.h"

namespace zb {

class RemoteDataMgr;

class QuestUI : public Component {
public:
    Ref<SceneObject> _canvasGO;
    Ref<RecyclingList> _scrollView;
    Ref<Text> _coinsText, _ticketsText, _gemsText;
    /// The note shown in place of an empty list.
    Ref<SceneObject> _emptyGO;
    /// The rows shown, in list order.
    std::vector<std::shared_ptr<QuestModel>> _quests;

    static Ref<QuestUI> Inst() { return s_inst; }

    /// Opens the screen, or rebuilds the list when it is open; nothing while an opening runs.
    void Show();
    void OnClose();
    bool IsShowing() const;
    /// Sets the HUD's quest badge to the number of quests ready to claim.
    static void RefreshBadge();
    /// The row of `index` in `_quests`, or null.
    std::shared_ptr<QuestModel> QuestAt(int index) const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine DoShow();
    void ShowBalance(const Ref<Text>& label, int64_t value, int64_t& shown);

    static inline Ref<QuestUI> s_inst;
    OneRunAtATime _showCoroutine;
    Ref<RemoteDataMgr> _rdm;
    int64_t _gems = -1, _tickets = -1, _coins = -1;
};

} // namespace zb
