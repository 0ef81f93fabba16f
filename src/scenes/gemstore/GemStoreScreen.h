#pragma once
/// The gem store: a panel with the gem balance and six tiles of gem packs (count, bonus, price and
/// a buy button), the award popup with its counting balance, and the sandbox store's purchase sheet.
#include <functional>
#include <string>

#include "engine/core/Ref.h"

namespace zb {

class PurchasingMgr;

Ref<PurchasingMgr> BuildGemStore();

/// Shows the store's purchase sheet: product, price, a line that no money is charged, Buy and
/// Cancel; `answer` hears true for Buy, false for Cancel. The sheet lives on its own root, above
/// every screen, and closes itself on either answer.
void ShowStoreSheet(const std::string& productTitle, const std::string& price, std::function<void(bool)> answer);

} // namespace zb
