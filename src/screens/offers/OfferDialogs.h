#pragma once
/// The dialogs that every offer screen shows alike: the notice that something went wrong, the
/// shortfall of gems (with its analytics event) whose confirmation leads to the gem store, and the
/// text of a failed request.
#include <cstdint>
#include <string>

#include "framework/routines/CoroutineHandle.h"
#include "net/NetworkResponse.h"

namespace zb {

/// One-button "GD_TITLE_OOPS" / "GD_MSG_SOMETHING_WRONG"; the handle ends when it closes.
CoroutineHandle ShowSomethingWrong();
/// One-button "GD_TITLE_OOPS" / "GD_MSG_INSUFFICIENT_GEMS" whose button leads to the gem store, and
/// the event (category, "insufficient_gems", held, needed) at `verbose`.
CoroutineHandle ShowInsufficientGems(int verbose, const std::string& category, int64_t held, int64_t needed);
/// Opens the gem store.
void OpenGemStore();
/// The failure text of a response: its error's message, or why a success still failed.
std::string FailureText(const NetworkResponseBase& response);

} // namespace zb
