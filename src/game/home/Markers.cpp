/*
 * Hands text straight to and from the system clipboard and keeps no copy.
 */
#include "game/home/Markers.h"

#include "platform/Clipboard.h"

namespace zb {

void EditorBoard::SetText(const std::string& text)
{
    Clipboard::SetText(text);
}

std::string EditorBoard::GetText()
{
    return Clipboard::GetText();
}

} // namespace zb
