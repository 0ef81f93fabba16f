#pragma once
/// The system clipboard (text only). Without a window system the text is kept in the process, so
/// a copy and a paste still meet.
#include <string>
#include <string_view>

namespace zb::Clipboard {

void SetText(std::string_view text);
std::string GetText();

} // namespace zb::Clipboard
