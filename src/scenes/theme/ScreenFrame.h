#pragma once
/// The frame that the full screens share: a canvas at its sort order, a dimmed backdrop, the tall
/// panel with its ribbon title and close cross, and the clipped scrolling list of cards.
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"

namespace zb::theme {

struct ScreenFrame {
    Ref<RectTransform> root;   ///< the canvas root: the screen's component goes here
    Ref<RectTransform> screen; ///< backdrop and panel: shown and hidden as the screen
    Ref<RectTransform> panel;
    Ref<Button> close;
};

/// A 690 x 1110 panel titled by the localisation key `titleKey`; `name` names the screen object
/// and, with "Close" added, its close button. The screen starts hidden.
ScreenFrame FullScreen(const std::string& name, int sortOrder, const std::string& titleKey);

/// A recycling list of rows `rowHeight` high that scrolls inside `viewport`, which clips it.
Ref<RecyclingList> CardList(RectTransform& viewport, RecyclingList::CreateRow create, RecyclingList::BindRow bind,
                            float rowHeight);

} // namespace zb::theme
