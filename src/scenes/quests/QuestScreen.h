#pragma once
/// The quest screen: a panel with the three balances and the list of quest cards.
#include "engine/core/Ref.h"

namespace zb {

class QuestUI;

Ref<QuestUI> BuildQuestScreen();

} // namespace zb
