/*
 * Keeps each copied text in the process and, while SDL video runs, hands it to the system
 * clipboard too.
 */
#include "platform/Clipboard.h"

#include <SDL.h>

namespace zb::Clipboard {
namespace {

std::string& LocalText()
{
    static std::string text;
    return text;
}

bool HasSystemClipboard()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

} // namespace

void SetText(std::string_view text)
{
    LocalText() = std::string(text);
    if (HasSystemClipboard())
        SDL_SetClipboardText(LocalText().c_str());
}

std::string GetText()
{
    // Also falls back to the process's own text when the system clipboard holds none.
    if (!HasSystemClipboard() || !SDL_HasClipboardText())
        return LocalText();
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

} // namespace zb::Clipboard
