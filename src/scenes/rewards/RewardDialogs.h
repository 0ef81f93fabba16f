#pragma once
/// The shared reward dialog and the mystery box, each a panel over a dimmed backdrop, hidden until
/// asked for.
#include "engine/core/Ref.h"

namespace zb {

class RewardUI;
class MysteryBoxUI;

Ref<RewardUI> BuildRewardDialog();
Ref<MysteryBoxUI> BuildMysteryBox();

} // namespace zb
