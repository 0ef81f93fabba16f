#pragma once
/// The speed boost offer's look: a racing hero, the description, the running boost's ticker, the
/// free try, and the paid options (gems, video).
#include "screens/speedboost/SpeedBoostUI.h"

namespace zb {

Ref<SpeedBoostUI> BuildSpeedBoostOffer();

} // namespace zb
