/*
 * Passes each cue by name to the registered sound player through one helper, which stays silent
 * while there is no player.
 */
#include "game/battle/RacingShowUICtrl.h"

#include "game/audio/SFXPlayer.h"

namespace zb {
namespace {

void Cue(const char* name)
{
    if (auto sfx = SFXPlayer::_inst())
        sfx->PlaySFX(name, 0, -1);
}

} // namespace

void RacingShowUICtrl::Play3()
{
    Cue("count3");
}

void RacingShowUICtrl::Play2()
{
    Cue("count2");
}

void RacingShowUICtrl::Play1()
{
    Cue("count1");
}

void RacingShowUICtrl::PlayWin()
{
    Cue("win");
}

void RacingShowUICtrl::PlayLose()
{
    Cue("lose");
}

} // namespace zb
