#pragma once
/// HomeMgr: the table's homes in slot order, with the reservations of homes promised to runners
/// that are still being created (a purchase, a free drop, a gift). One per scene.
///
/// A runner that finds no home when it is placed (more runners than homes, as a login can bring)
/// is hidden and waits; it takes the first home that frees up, and its new slot is saved.
#include <vector>

#include "engine/scene/Component.h"

namespace zb {

class RunnerCtrl;
class RunnerHome;

class HomeMgr : public Component {
public:
    std::vector<Ref<RunnerHome>> _homes; ///< index = slot
    std::vector<bool> _reserved;         ///< parallel to _homes

    static Ref<HomeMgr> _inst() { return s_inst; }

    /// A present home has no runner and no reservation.
    bool IsEmptySpaceAvailable() const;
    /// Reserves the first such home and gives its slot; -1 when there is none.
    int ReserveFreeHome();
    /// Clears the reservation of a home that is still empty; false (changing nothing) otherwise.
    bool ReleaseFreeHome(int index);
    /// Places a runner on its slot, or on the first free home when that slot cannot take it.
    void SetRunnerAtSlot(const Ref<RunnerCtrl>& runner, int slot, bool precacheGhost, bool defender);
    void SetToBattleMode(bool battle);
    /// Runners waiting hidden for a home.
    const std::vector<Ref<RunnerCtrl>>& Waiting() const { return _waiting; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsFree(int slot) const;
    bool IsReserved(int slot) const;
    void Reserve(int slot, bool reserved);
    bool InRange(int slot) const { return slot >= 0 && slot < int(_homes.size()); }

    std::vector<Ref<RunnerCtrl>> _waiting;
    static inline Ref<HomeMgr> s_inst;
};

} // namespace zb
