#pragma once
/// The invite window (invite and gift tabs, the friends list and its rows) and the social
/// managers behind it.
#include "engine/core/Ref.h"

namespace zb {

class InviteUICtrl;

/// Builds the window (hidden), the social network manager and the referral check.
Ref<InviteUICtrl> BuildInviteWindow();

} // namespace zb
