/*
 * Assigns runners to homes by slot index and keeps the flags that hold a home back until its
 * runner is placed. A caller reserves a home, then either places a runner on it, which clears the
 * flag, or releases it. A runner that finds no home is deactivated and queued, and the update
 * gives the longest waiting one the first free home.
 */
#include "game/home/HomeMgr.h"

#include <stdexcept>

#include "engine/scene/SceneObject.h"
#include "framework/util/L.h"
#include "game/core/SceneInstance.h"
#include "game/home/RunnerHome.h"
#include "game/runners/RunnerCtrl.h"

namespace zb {
namespace {

void Report(const char* message, const Object* context)
{
    L::x("HomeMgr", std::make_exception_ptr(std::runtime_error(message)), context);
}

} // namespace

void HomeMgr::Awake()
{
    if (!ClaimInstance(s_inst, *this))
        return;
    _reserved.assign(_homes.size(), false);
    for (size_t i = 0; i < _homes.size(); ++i)
        if (_homes[i])
            _homes[i]->_slot = int(i);
    _waiting.reserve(_homes.size());
}

void HomeMgr::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
}

// The slot must be in range, as `_homes` is indexed unchecked. A reservation list shorter than
// `_homes` counts as unreserved.
bool HomeMgr::IsFree(int slot) const
{
    const auto& home = _homes[size_t(slot)];
    return home && !home->_homeRunner && !(size_t(slot) < _reserved.size() && _reserved[size_t(slot)]);
}

void HomeMgr::Reserve(int slot, bool reserved)
{
    if (_reserved.size() < _homes.size())
        _reserved.resize(_homes.size(), false);
    _reserved[size_t(slot)] = reserved;
}

bool HomeMgr::IsReserved(int slot) const
{
    return size_t(slot) < _reserved.size() && _reserved[size_t(slot)];
}

bool HomeMgr::IsEmptySpaceAvailable() const
{
    for (int slot = 0; slot < int(_homes.size()); ++slot)
        if (IsFree(slot))
            return true;
    return false;
}

int HomeMgr::ReserveFreeHome()
{
    for (int slot = 0; slot < int(_homes.size()); ++slot)
        if (IsFree(slot)) {
            Reserve(slot, true);
            return slot;
        }
    return -1;
}

bool HomeMgr::ReleaseFreeHome(int index)
{
    if (!InRange(index) || !_homes[size_t(index)] || _homes[size_t(index)]->_homeRunner || !IsReserved(index))
        return false;
    Reserve(index, false);
    return true;
}

void HomeMgr::SetRunnerAtSlot(const Ref<RunnerCtrl>& runner, int slot, bool precacheGhost, bool defender)
{
    if (!runner)
        return;
    // A defender may take a home that already has a runner; for others it must be empty. A
    // reservation alone does not turn a runner away here.
    if (!InRange(slot) || !_homes[size_t(slot)] || (!defender && _homes[size_t(slot)]->_homeRunner)) {
        if (InRange(slot) && IsReserved(slot)) {
            Report("Slot was reserved but is already occupied!", this);
            // ReleaseFreeHome refuses an occupied home, so the leftover flag is cleared here.
            Reserve(slot, false);
        }
        slot = ReserveFreeHome();
    }
    if (!InRange(slot)) {
        Report("More runners than homes!", this);
        runner->Owner().SetActive(false);
        _waiting.push_back(runner);
        return;
    }
    _homes[size_t(slot)]->SetNewRunner(runner, precacheGhost, defender);
    Reserve(slot, false);
    // A runner that had to take another home keeps that home's slot, here and on the server; else
    // two runners would claim one home at the next login.
    if (!defender)
        runner->UpdateSlot();
}

void HomeMgr::Update()
{
    if (_waiting.empty() || !IsEmptySpaceAvailable())
        return;
    Ref<RunnerCtrl> runner = _waiting.front();
    // Taken off the queue before the placing, because SetRunnerAtSlot queues the runner again when
    // it finds no home. At most one runner is served per update.
    _waiting.erase(_waiting.begin());
    if (!runner)
        return;
    runner->Owner().SetActive(true);
    SetRunnerAtSlot(runner, -1, true, false);
    runner->SetToTrack("main", false);
    runner->UpdateSlot();
}

void HomeMgr::SetToBattleMode(bool battle)
{
    for (const auto& home : _homes)
        if (home)
            home->SetToBattleMode(battle);
}

} // namespace zb
