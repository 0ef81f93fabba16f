/*
 * Builds the start-up canvas with two full-screen children, the story and the loading screen, both
 * hidden, and hands their parts to a StartUpLoading on the canvas root. The story's slides are
 * built from a constant table, and each is passed on as a name, a background picture and a
 * duration. The picture's alpha stands for the whole slide, since a small component copies it to
 * the other graphics. The slides must be built before their list is moved into StartUpLoading.
 */
#include "scenes/startup/StartUpScreen.h"

#include <array>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScreenCover.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/TextureView.h"
#include "game/startup/ReloaderMain.h"
#include "game/startup/StartUpLoading.h"
#include "scenes/art/NomletIcons.h"
#include "scenes/art/Palette.h"
#include "scenes/theme/Theme.h"

namespace zb {
namespace {

constexpr int kStartUpSortOrder = 850;

/// A runner or an icon placed on a slide: centre in points from the slide's centre, size, tilt.
struct Prop {
    int level; ///< 0: the icon instead
    const char* icon;
    Vec2 at;
    // Side of the square that holds the prop; an icon's text is drawn at 0.8 of it, so 90 gives a
    // text size of 72.
    float size;
    float tilt = 0;
};

// One row of the story table. The texts are plain literals, and `caption` is a localisation key,
// not the text shown.
struct SlideLook {
    const char* name;
    Color sky;
    Color ground;
    // Fill all six entries: one left out would be zeroed, with level 0 and a null `icon`, and
    // BuildSlide would then make a std::string from the null pointer.
    std::array<Prop, 6> props;
    const char* caption;
    float seconds;
};

// The order here is the order in which the slides are passed to StartUpLoading. Within a slide,
// later props are created later and so lie over earlier ones.
const std::array<SlideLook, 3> kSlides{{
    {"Diner",
     Color::Hex(0xFFD58A),
     Color::Hex(0xB9773F),
     {{{1, "", {-215, 150}, 230, 0},
       {3, "", {0, 190}, 260, 0},
       {2, "", {215, 150}, 230, 0},
       {0, "🍴", {-260, 430}, 90, -20},
       {0, "☕", {250, 440}, 90, 15},
       {0, "✨", {0, 420}, 80, 0}}},
     "STORY_SLIDE_1",
     3.5f},
    {"Karts",
     Color::Hex(0x9FD8F5),
     Color::Hex(0x3CC49A),
     {{{5, "", {-150, 120}, 300, -8},
       {7, "", {170, 260}, 260, -8},
       {0, "💨", {-290, 80}, 110, 0},
       {0, "💨", {-20, 230}, 100, 0},
       {0, "🏁", {270, 460}, 110, 10},
       {0, "☁️", {-220, 470}, 120, 0}}},
     "STORY_SLIDE_2",
     3.5f},
    {"Coins",
     Color::Hex(0xC9B3E8),
     Color::Hex(0x6B4A9E),
     {{{12, "", {0, 190}, 380, 0},
       {0, "🪙", {-250, 380}, 100, -15},
       {0, "🪙", {260, 330}, 90, 20},
       {0, "🪙", {-200, 40}, 80, 10},
       {0, "✨", {230, 80}, 90, 0},
       {0, "💰", {0, 450}, 110, 0}}},
     "STORY_SLIDE_3",
     3.5f},
}};

/// A runner's picture filling `parent`.
void NomletPicture(SceneObject& parent, int level)
{
    // The sheet holds the pictures of several levels in one texture, and the UV rect selects the
    // one for `level`. Callers pass levels above 0 only, as 0 marks an icon prop.
    const art::NomletIconSheet sheet = art::BuildNomletIcons();
    auto rect = CreateUiObject("Nomlet", parent);
    rect->Stretch();
    auto view = rect->Owner().AddComponent<TextureView>();
    view->SetTexture(sheet.texture);
    view->SetUvRect(sheet.UvOf(level));
    view->SetRaycastTarget(false);
    sheet.DrawWhenShown(rect->OwnerRef());
}

/// Keeps every graphic under a slide as transparent as the slide's own picture, so that a slide
/// fades in and out as one.
class SlideFade : public Component {
public:
    // The slide's background, whose colour alpha is the source for the rest. It is set right after
    // the component is added; until then LateUpdate does nothing.
    Ref<ImageView> picture;

protected:
    void LateUpdate() override
    {
        if (!picture)
            return;
        // Runs in LateUpdate so that an alpha changed during the frame's updates is passed on in
        // the same frame. An exact comparison is enough, because `_shown` is a copy of the value
        // and not a computed one. A graphic added while the alpha stands still is not tinted until
        // it changes again.
        const float alpha = picture->GetColor().a;
        if (alpha == _shown)
            return;
        _shown = alpha;
        // The tint leaves each graphic's own colour alone, such as the glow's alpha of 0.35. The
        // picture is skipped because it carries the alpha in its colour already and would fade
        // twice. Inactive children are included, so that they have the right alpha when shown.
        for (const Ref<Graphic>& graphic : Owner().GetComponentsInChildren<Graphic>(true))
            if (graphic != Ref<Graphic>(picture))
                graphic->SetTint(Color{1, 1, 1, alpha});
    }

private:
    // Outside the alpha range of 0 to 1, so the first LateUpdate with a picture passes its alpha
    // on, whatever it is.
    float _shown = -1;
};

Ref<Text> Caption(SceneObject& parent, const std::string& name, const std::string& key, float size, Color color)
{
    auto label = theme::LocalizedLabel(parent, name, key, size, color, true);
    return label;
}

StartUpLoading::Slide BuildSlide(SceneObject& parent, const SlideLook& look)
{
    auto rect = CreateUiObject(std::string("Slide") + look.name, parent);
    rect->Stretch();
    auto picture = rect->Owner().AddComponent<ImageView>();
    picture->SetColor(look.sky);
    auto ground = CreateUiObject("Ground", rect->Owner());
    // Anchored along the whole bottom edge, so the width delta of 0 means as wide as the slide;
    // only the height of 520 is fixed.
    ground->SetAnchors({0, 0}, {1, 0});
    ground->SetPivot({0.5f, 0});
    ground->SetSizeDelta({0, 520});
    ground->Owner().AddComponent<ImageView>()->SetColor(look.ground);
    auto sun = CreateUiObject("Glow", rect->Owner());
    sun->Place({0.5f, 0.5f}, {0, 220}, {620, 620});
    theme::Ellipse(*sun, palette::kWhite.WithAlpha(0.35f));
    for (const Prop& prop : look.props) {
        auto place = CreateUiObject("Prop", rect->Owner());
        place->Place({0.5f, 0.5f}, prop.at, {prop.size, prop.size});
        // The tilt is set on the holder, so the picture or icon made inside it turns with it.
        place->Owner().transform().SetLocalEulerAngles({0, 0, prop.tilt});
        if (prop.level > 0)
            NomletPicture(place->Owner(), prop.level);
        else
            theme::Label(place->Owner(), "Icon", prop.icon, prop.size * 0.8f, palette::kWhite);
    }
    // Made after the props so that it covers any that reach down to it; it lies within the
    // ground's 520 points.
    auto card = CreateUiObject("CaptionCard", rect->Owner());
    card->Place({0.5f, 0}, {0, 150}, {640, 250});
    theme::Rounded(*card, theme::kCornerRadius, palette::kCream);
    auto text = Caption(card->Owner(), "Caption", look.caption, 44, palette::kCocoa);
    text->Owner().GetComponent<RectTransform>()->Stretch(36, 24, 36, 24);
    rect->Owner().AddComponent<SlideFade>()->picture = picture;
    return {look.name, picture, look.seconds};
}

Ref<SceneObject> BuildStory(SceneObject& root, std::vector<StartUpLoading::Slide>& slides)
{
    auto story = CreateUiObject("Story", root);
    story->Stretch();
    // An opaque base for the slides: while one is partly transparent, this cream shows through it,
    // as the table below is not drawn.
    story->Owner().AddComponent<ImageView>()->SetColor(palette::kCream);
    story->Owner().AddComponent<ScreenCover>(); // the table is not drawn under the story
    for (const SlideLook& look : kSlides)
        slides.push_back(BuildSlide(story->Owner(), look));
    story->Owner().SetActive(false);
    return story->OwnerRef();
}

// What StartUpLoading needs of the loading screen. `canvas` is the LoadingScreen object, not the
// Canvas component, which sits on the root.
struct LoadingParts {
    Ref<SceneObject> canvas;
    Ref<SceneObject> bar;
    Ref<Text> percent;
};

LoadingParts BuildLoading(SceneObject& root)
{
    auto screen = CreateUiObject("LoadingScreen", root);
    screen->Stretch();
    screen->Owner().AddComponent<ImageView>()->SetColor(palette::kSunflower);
    screen->Owner().AddComponent<ScreenCover>(); // nor under the loading screen, so that its frames come quickly
    auto glow = CreateUiObject("Glow", screen->Owner());
    glow->Place({0.5f, 0.5f}, {0, 220}, {640, 640});
    theme::Ellipse(*glow, palette::kCream.WithAlpha(0.75f));
    auto mascots = theme::Label(screen->Owner(), "Mascots", "🍩🍓🧁", 150, palette::kWhite);
    mascots->Owner().GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 330}, {640, 220});
    auto logo = theme::Label(screen->Owner(), "Logo", "Zorbenna", 128, palette::kTomato);
    TextStyle style = logo->Style();
    style.outlineWidth = 7;
    style.outlineColor = palette::kCocoa;
    logo->SetStyle(style);
    logo->Owner().GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 110}, {680, 180});
    auto tagline = theme::LocalizedLabel(screen->Owner(), "Tagline", "STARTUP_TAGLINE", 40, palette::kCocoa, true);
    tagline->Owner().GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {620, 70});

    auto trough = CreateUiObject("BarTrough", screen->Owner());
    trough->Place({0.5f, 0}, {0, 230}, {560, 56});
    // The radii follow the heights: 28 is half of the trough's 56, and the track, inset by 8 on
    // each side, is 40 high and takes 20. A change of height or inset needs new radii.
    theme::Rounded(*trough, 28, palette::kCocoa);
    auto track = CreateUiObject("BarTrack", trough->Owner());
    track->Stretch(8, 8, 8, 8);
    theme::Rounded(*track, 20, theme::Darker(palette::kCocoa, 0.7f));
    auto bar = CreateUiObject("LoadingBar", track->Owner());
    bar->SetAnchors({0, 0}, {1, 1});
    // With the pivot on the left edge, a bar that is scaled or narrowed keeps its left end in
    // place and grows to the right.
    bar->SetPivot({0, 0.5f});
    bar->SetSizeDelta({0, 0});
    theme::Rounded(*bar, 20, palette::kMint);
    auto percent = theme::Label(screen->Owner(), "LoadingText", "", 38, palette::kCocoa);
    percent->Owner().GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 160}, {560, 56});
    screen->Owner().SetActive(false);
    return {screen->OwnerRef(), bar->OwnerRef(), percent};
}

} // namespace

Ref<StartUpLoading> BuildStartUpScreen()
{
    auto root = theme::CanvasRoot("StartUpCanvas", kStartUpSortOrder);
    std::vector<StartUpLoading::Slide> slides;
    auto story = BuildStory(root->Owner(), slides);
    const LoadingParts loading = BuildLoading(root->Owner());
    // The components go on the root, which stays active, and not on the story or loading screen,
    // which both start inactive.
    auto screen = root->Owner().AddComponent<StartUpLoading>();
    screen->_slides = std::move(slides);
    screen->_firstTimeGO = story;
    screen->_canvasGO = loading.canvas;
    screen->_barTrans = loading.bar;
    screen->_loadingText = loading.percent;
    screen->_enableStorySequence = true;
    root->Owner().AddComponent<ReloaderMain>();
    return screen;
}

} // namespace zb
