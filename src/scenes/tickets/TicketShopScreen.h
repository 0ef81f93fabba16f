#pragma once
/// The ticket shop's look: two offer cards, a pack for gems and a ticket for a video.
#include "screens/tickets/TicketShop.h"

namespace zb {

Ref<TicketShop> BuildTicketShop();

} // namespace zb
