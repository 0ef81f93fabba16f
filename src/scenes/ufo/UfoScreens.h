#pragma once
/// The UFO's look: the saucer that crosses the top of the home screen, the two bonus offers a tap
/// on it opens (golden box, coin multiplier), and the coin rain while the multiplier lasts.
#include "game/home/UFOCtrl.h"
#include "screens/ufo/UFOBonusUI.h"

namespace zb {

Ref<UFOCtrl> BuildUfoFlyer();
Ref<UFOBonusUI> BuildUfoBonus();

} // namespace zb
