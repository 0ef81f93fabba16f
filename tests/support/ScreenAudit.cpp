/*
 * Two audits of a scene that is already laid out, each returning one line a fault and an empty
 * list when it finds none. AuditTexts first works out the draw order and the opaque covers, then
 * drops the texts nobody can see, judges each remaining one alone and at last compares them in
 * pairs. AuditTrackCover projects the corners of the road's mesh onto the screen and looks for HUD
 * images over them. Both compare in screen points, so that canvases of different scale can be
 * measured together.
 */
#include "support/ScreenAudit.h"

#include <algorithm>
#include <optional>
#include <regex>
#include <unordered_map>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui_services/localization/LocalizationLib.h"

namespace zb::test {
namespace {

/// Layout units of overlap below which two texts only touch (outlines, tight line heights).
constexpr float kTouch = 3;
/// Points that a text's ink may pass the window's edge (outlines, anti-aliasing).
constexpr float kEdgeSlack = 1;

/// Alpha from which an image hides what it is drawn over.
constexpr float kOpaque = 0.98f;

// A text that passed the visibility checks, kept for the comparison in pairs.
struct Seen {
    Ref<Text> text;
    const SceneObject* canvas = nullptr;
    Rect ink; ///< screen points
};

std::string Quoted(const std::string& text)
{
    // Line breaks become spaces, so that a fault stays on one line.
    std::string one = text;
    std::replace(one.begin(), one.end(), '\n', ' ');
    return "\"" + one + "\"";
}

/// The canvas that lays the text out: the nearest ancestor (or itself) with a canvas.
const SceneObject* CanvasOf(const SceneObject& object)
{
    for (const SceneObject* o = &object; o; o = o->ParentObject())
        if (o->GetComponent<Canvas>())
            return o;
    return nullptr;
}

/// The clip of the viewports above the text, in screen points, if any clips.
std::optional<Rect> ClipOf(const SceneObject& object)
{
    // The walk starts at the parent, because a viewport clips its children and not itself. Nested
    // viewports narrow the clip to the area they share.
    std::optional<Rect> clip;
    for (const SceneObject* o = object.ParentObject(); o; o = o->ParentObject())
        if (auto rect = o->GetComponent<RectTransform>(); rect && rect->ClipsChildren())
            clip = clip ? clip->Intersect(rect->ScreenRect()) : rect->ScreenRect();
    return clip;
}

/// The bounds of the drawn glyphs in screen points, or nothing for a text without ink.
std::optional<Rect> InkOf(const RectTransform& rect, const TextLayoutResult& layout)
{
    if (layout.glyphs.empty())
        return std::nullopt;
    // Start values far beyond real coordinates, so that the first glyph sets all four sides.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const PlacedGlyph& g : layout.glyphs) {
        x0 = std::min(x0, g.rect.x);
        y0 = std::min(y0, g.rect.y);
        x1 = std::max(x1, g.rect.xMax());
        y1 = std::max(y1, g.rect.yMax());
    }
    // Glyph rects count from the corner of the widget's local rect, so that corner is added before
    // the mapping to the screen. With local.x = -50 and glyphs from 10 to 40, the ink runs from
    // -40 to -10.
    const Rect& local = rect.LocalRect();
    return rect.LocalToScreen().Bounds(Rect{local.x + x0, local.y + y0, x1 - x0, y1 - y0});
}

// Strict: an object does not count as below itself.
bool IsBelow(const SceneObject& a, const SceneObject& b)
{
    for (const SceneObject* o = a.ParentObject(); o; o = o->ParentObject())
        if (o == &b)
            return true;
    return false;
}

/// The order in which the canvases draw their objects: canvas by canvas in sort order, each one's
/// tree depth first, as Canvas lays it out.
using DrawOrder = std::unordered_map<const SceneObject*, size_t>;

// A parent gets a lower number than its children, and a later sibling a higher one than the whole
// branch before it. A child with a Canvas is left to DrawOrderOf, which numbers it only if that
// canvas is active and enabled. Inactive children get no number, which Hidden reads as not drawn.
void Number(const SceneObject& object, DrawOrder& order)
{
    // The size before the insertion is the next free number, running on from one canvas to the
    // next.
    order.emplace(&object, order.size());
    for (const auto& child : object.Children())
        if (child->ActiveSelf() && !child->GetComponent<Canvas>())
            Number(*child, order);
}

DrawOrder DrawOrderOf(const Scene& scene)
{
    std::vector<std::pair<int, const SceneObject*>> canvases; // sort order, then as found
    for (const Ref<Canvas>& canvas : scene.FindAll<Canvas>())
        if (canvas->IsActiveAndEnabled())
            canvases.emplace_back(canvas->SortOrder(), &canvas->Owner());
    std::sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    DrawOrder order;
    for (const auto& [sortOrder, canvas] : canvases)
        Number(*canvas, order);
    return order;
}

// An opaque image's place in the draw order and the area it hides.
struct Cover {
    size_t drawn = 0;
    Rect rect; ///< screen points
};

/// The opaque images, which hide whatever wholly lies beneath them (a tab's face over its pale label,
/// the loading screen over the table).
std::vector<Cover> CoversOf(const Scene& scene, const DrawOrder& order)
{
    std::vector<Cover> covers;
    for (const Ref<ImageView>& image : scene.FindAll<ImageView>()) {
        const auto rect = image->Owner().GetComponent<RectTransform>();
        // An image without a number is drawn by no canvas, so it can hide nothing.
        const auto drawn = order.find(&image->Owner());
        if (rect && drawn != order.end() && image->IsActiveAndEnabled() && image->DrawColor().a >= kOpaque)
            covers.push_back({drawn->second, rect->ScreenRect()});
    }
    return covers;
}

bool Inside(const Rect& inner, const Rect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() && inner.yMax() <= outer.yMax();
}

// A single cover must hold the whole ink: two images that hide one half each leave the text seen.
// It must also be drawn later, so a button's own face does not hide the label on top of it.
bool Hidden(const SceneObject& object, const Rect& ink, const DrawOrder& order, const std::vector<Cover>& covers)
{
    const auto drawn = order.find(&object);
    if (drawn == order.end())
        return true; // no canvas draws it
    return std::any_of(covers.begin(), covers.end(),
                       [&](const Cover& c) { return c.drawn > drawn->second && Inside(ink, c.rect); });
}

// An empty string is blank too, since the search finds nothing in it.
bool Blank(const std::string& text)
{
    return text.find_first_not_of(" \n\t") == std::string::npos;
}

} // namespace

bool LooksLikeKey(const std::string& text)
{
    // The whole text must fit, with at least one underscore: "GD_BTN_OK" matches, "OK" and "Gd_OK"
    // do not. Static, so that the pattern is compiled once.
    static const std::regex key("[A-Z][A-Z0-9]*(_[A-Z0-9]+)+");
    return std::regex_match(text, key);
}

std::vector<std::string> AuditTexts(const Scene& scene, LocalizationLib& table)
{
    std::vector<std::string> faults;
    std::vector<Seen> seen;
    const Rect window{0, 0, Screen::Width(), Screen::Height()};
    const DrawOrder order = DrawOrderOf(scene);
    const std::vector<Cover> covers = CoversOf(scene, order);
    for (const Ref<Text>& text : scene.FindAll<Text>()) {
        const std::string& shown = text->GetText();
        const auto rect = text->Owner().GetComponent<RectTransform>();
        const auto& layout = text->Layout();
        // A text without a layout has no glyphs to measure, and one with alpha below 0.05 counts
        // as invisible.
        if (Blank(shown) || !rect || !layout || text->DrawColor().a < 0.05f)
            continue;
        const std::optional<Rect> ink = InkOf(*rect, *layout);
        if (!ink)
            continue;
        // Only a text with no part inside the window or its clip is dropped. One that is partly
        // inside goes on, so that the edge check below can report it.
        const Rect onScreen = ink->Intersect(window);
        const std::optional<Rect> clip = ClipOf(text->Owner());
        if (onScreen.w <= 0 || onScreen.h <= 0 ||
            (clip && (ink->Intersect(*clip).w <= 0 || ink->Intersect(*clip).h <= 0)))
            continue;
        if (Hidden(text->Owner(), *ink, order, covers))
            continue;
        const std::string name = text->Owner().Name() + " " + Quoted(shown);
        // The table catches keys of any shape; the shape test also catches a key that the table
        // lacks.
        if (table.Find(shown) || LooksLikeKey(shown))
            faults.push_back("raw key: " + name);
        if (layout->missingGlyphs > 0)
            faults.push_back("missing glyph (" + std::to_string(layout->missingGlyphs) + "): " + name);
        if (layout->overflows)
            faults.push_back("larger than its box: " + name);
        // A text under a clipping viewport may pass the window's edge without a fault, as a row of
        // a scrolled list does.
        if (!clip && (ink->x < -kEdgeSlack || ink->y < -kEdgeSlack || ink->xMax() > window.w + kEdgeSlack ||
                      ink->yMax() > window.h + kEdgeSlack))
            faults.push_back("cut by the window's edge: " + name);
        seen.push_back({text, CanvasOf(text->Owner()), *ink});
    }
    // j starts after i, so a pair is compared once and no text meets itself.
    for (size_t i = 0; i < seen.size(); ++i)
        for (size_t j = i + 1; j < seen.size(); ++j) {
            const Seen& a = seen[i];
            const Seen& b = seen[j];
            const SceneObject& oa = a.text->Owner();
            const SceneObject& ob = b.text->Owner();
            // Texts of different canvases may lie over each other, as a popup's do over the screen
            // behind it. A text nested below another is taken as part of it.
            if (a.canvas != b.canvas || IsBelow(oa, ob) || IsBelow(ob, oa))
                continue;
            const auto canvas = a.canvas ? a.canvas->GetComponent<Canvas>() : Ref<Canvas>();
            // The ink is in screen points, so the allowance grows with the canvas: at scale 2 an
            // overlap of up to 6 points passes.
            const float touch = kTouch * (canvas ? canvas->ScaleFactor() : 1); // in the layout's units
            const Rect both = a.ink.Intersect(b.ink);
            // Both sides must pass the allowance. At scale 1, ink that shares 200 points of width
            // but only 2 of height just touches.
            if (both.w > touch && both.h > touch)
                faults.push_back("overlap: " + oa.Name() + " " + Quoted(a.text->GetText()) + " and " + ob.Name() + " " +
                                 Quoted(b.text->GetText()));
        }
    return faults;
}

std::vector<std::string> AuditTrackCover(const Scene& scene, const std::vector<std::string>& hudCanvases)
{
    // Without a main camera nothing can be projected, and the audit reports no fault.
    const Ref<Camera> camera = Camera::Main();
    if (!camera)
        return {};
    std::vector<Vec2> road;
    for (const char* name : {"MainTrack", "CombatTrack"}) {
        const Ref<SceneObject> track = scene.Find(name);
        const Ref<MeshRenderer> renderer = track ? track->GetComponent<MeshRenderer>() : Ref<MeshRenderer>();
        // A track that is absent, inactive or not rendered adds no points. When neither track
        // shows, the road stays empty and no image can cover it.
        if (!renderer || !renderer->mesh || !track->ActiveInHierarchy() || !renderer->Enabled())
            continue;
        for (const Vec3& corner : renderer->mesh->positions) {
            // z is the side of the camera: a corner behind it could still project to a point
            // inside the window, so only positive depths count.
            const Vec3 screen = camera->WorldToScreenPoint(track->transform().TransformPoint(corner));
            if (screen.z > 0 && screen.x >= 0 && screen.y >= 0 && screen.x <= Screen::Width() &&
                screen.y <= Screen::Height())
                road.emplace_back(screen.x, screen.y);
        }
    }
    // Looks at the image's own name first and then at its ancestors, so the depth below the named
    // canvas does not matter.
    const auto underHud = [&hudCanvases](const SceneObject& object) {
        for (const SceneObject* o = &object; o; o = o->ParentObject())
            if (std::find(hudCanvases.begin(), hudCanvases.end(), o->Name()) != hudCanvases.end())
                return true;
        return false;
    };
    std::vector<std::string> faults;
    for (const Ref<ImageView>& image : scene.FindAll<ImageView>()) {
        if (!image || !image->IsActiveAndEnabled() || image->DrawColor().a < 0.05f || !underHud(image->Owner()))
            continue;
        const Ref<RectTransform> rect = image->GetComponent<RectTransform>();
        if (!rect)
            continue;
        Rect r = rect->ScreenRect();
        // Shrunk on each side so that an image which only grazes the road passes: 100 by 40 points
        // are tested as 94 by 34.
        r = {r.x + kTouch, r.y + kTouch, r.w - 2 * kTouch, r.h - 2 * kTouch};
        const bool covers = std::any_of(road.begin(), road.end(), [&r](Vec2 p) { return r.Contains(p); });
        if (covers)
            faults.push_back(
                image->Owner().Name() + " (under " +
                (image->Owner().ParentObject() ? image->Owner().ParentObject()->Name() : std::string("the canvas")) +
                ") covers the track");
    }
    return faults;
}

} // namespace zb::test
