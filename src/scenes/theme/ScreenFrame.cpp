/*
 * Assembles the parts shared by full screens and sets up a scrolling list in a given viewport. The
 * frame comes back hidden and with its close button unbound, so the caller connects the button and
 * shows the screen.
 */
#include "scenes/theme/ScreenFrame.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/ScrollView.h"
#include "scenes/art/Palette.h"
#include "scenes/theme/Theme.h"
#include "ui_services/localization/AutoLocalizer.h"

namespace zb::theme {

ScreenFrame FullScreen(const std::string& name, int sortOrder, const std::string& titleKey)
{
    ScreenFrame frame;
    frame.root = CanvasRoot(name + "Canvas", sortOrder);
    frame.screen = CreateUiObject(name, frame.root->Owner());
    frame.screen->Stretch();
    Backdrop(frame.screen->Owner());
    frame.panel = Panel(frame.screen->Owner(), name + "Panel", titleKey);
    frame.panel->Place({0.5f, 0.5f}, {0, -20}, {690, 1110});
    // At this point the ribbon title is the only Text in the panel, so the search finds it;
    // CloseCross adds another one with its icon.
    frame.panel->Owner().GetComponentInChildren<Text>(true)->Owner().AddComponent<AutoLocalizer>();
    frame.close = CloseCross(frame.panel->Owner(), name + "Close", nullptr);
    frame.screen->Owner().SetActive(false);
    return frame;
}

Ref<RecyclingList> CardList(RectTransform& viewport, RecyclingList::CreateRow create, RecyclingList::BindRow bind,
                            float rowHeight)
{
    viewport.SetClipsChildren(true);
    auto scroll = viewport.Owner().AddComponent<ScrollView>();
    auto content = CreateUiObject("Content", viewport.Owner());
    // Content hangs from the viewport's top edge at full width and starts with no height; with the
    // pivot at the top, added height extends it downwards.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    scroll->SetContent(content);
    auto list = viewport.Owner().AddComponent<RecyclingList>();
    list->Setup(scroll, std::move(create), std::move(bind));
    list->SetRowHeight(rowHeight);
    return list;
}

} // namespace zb::theme
