#pragma once
/// The runner shop: a tall panel with the balances, a close button and the list of every level, one
/// card a level with its picture, name, type, stats and buy button.
#include "engine/core/Ref.h"

namespace zb {

class NomletShop;

Ref<NomletShop> BuildNomletShop();

} // namespace zb
