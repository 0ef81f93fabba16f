#pragma once
/// The next battle asked for on a result screen. With tickets left it spends one,
/// trying ten times at most and going on after the tenth failure as if it had been spent; with none
/// it asks, behind a two-button dialog, whether to buy more, and the screen stays. `cover(false)` hides what 3D parts
/// of the screen would cover the dialog and `cover(true)` shows them again.
#include <functional>

#include "engine/scene/Object.h"
#include "framework/routines/CoroutineHandle.h"

namespace zb {

/// Then `leave()` closes the screen and the battle view goes over to a new opponent: the battle HUD
/// and the track leave, an opponent loads, and the HUD comes back with it, or the home table when
/// none could be loaded.
CoroutineHandle PlayNextBattle(std::function<void(bool show)> cover, std::function<void()> leave);

/// A result screen's next-battle button: one next battle at a time (a second press would spend a
/// second ticket). `cover` is the screen's own; leaving marks `_nextBattle` and hides the screen.
template <class Screen>
void OnNextBattleOf(Screen& screen, void (Screen::*cover)(bool show))
{
    if (!screen._nextBattleCo.IsNull() && !screen._nextBattleCo.IsOver())
        return;
    Ref<Screen> self = RefOf(screen);
    screen._nextBattleCo = PlayNextBattle(
        [self, cover](bool show) {
            if (self)
                ((*self).*cover)(show);
        },
        [self] {
            if (!self)
                return;
            self->_nextBattle = true;
            self->Hide();
        });
}

} // namespace zb
