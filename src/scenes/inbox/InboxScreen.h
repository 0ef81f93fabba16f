#pragma once
/// The inbox window: a tall panel with two tabs, the messages (one card each, with its unread
/// marker, action and delete buttons) and the news (title, description and picture) above the
/// promo code box.
#include "engine/core/Ref.h"

namespace zb {

class Inbox;

Ref<Inbox> BuildInbox();

} // namespace zb
