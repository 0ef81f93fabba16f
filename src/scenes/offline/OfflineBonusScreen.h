#pragma once
/// The offline bonus's look: a sleepy pot of coins, what was earned, and three ways to collect.
#include "screens/offline/OfflineBonusUI.h"

namespace zb {

Ref<OfflineBonusUI> BuildOfflineBonus();

} // namespace zb
