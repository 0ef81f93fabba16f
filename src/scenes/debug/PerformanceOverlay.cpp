/*
 * Builds a panel of five graph rows and a row of four memory figures, and connects them to a
 * PerformanceHUD that is handed back to the caller. The widgets hang under one root on a layer of
 * their own, laid out in world units from the top of the panel down. A second camera draws just
 * that layer: OverlayCamera copies the main camera's pose and lens into it in LateUpdate and takes
 * the layer out of the main camera's mask. Every widget has to exist before the layer is set on
 * the root, because that call walks the tree as it stands.
 */
#include "scenes/debug/PerformanceOverlay.h"

#include <string>

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/SpriteFactory.h"
#include "uikit/canvas/WorldRect.h"
#include "uikit/canvas/ZenthoCanvas.h"
#include "uikit/elements/ZenthoGraph.h"
#include "uikit/elements/ZenthoImage.h"
#include "uikit/elements/ZenthoText.h"
#include "uikit/input/ZenthoUIInput.h"
#include "uikit/performance/PerformanceHUD.h"

namespace zb {
namespace {

// Distances in units at kDistance in front of the camera (a 40-degree camera sees 7.3 units high).
constexpr float kDistance = 10;
constexpr float kWidth = 3.9f;
constexpr float kRowHeight = 0.5f, kCaptionHeight = 0.17f, kRowGap = 0.04f;
constexpr float kTextSize = 0.04f;
constexpr Color kBackdrop{0.16f, 0.1f, 0.08f, 0.8f};
constexpr Color kGraphBack{0.05f, 0.03f, 0.02f, 0.6f};
constexpr Color kCaption{1, 0.96f, 0.86f, 1};
constexpr int kOverlayLayer = 22;

/// Shows the overlay over every screen: its own camera sees only the overlay's layer, keeps the main
/// camera's view (which the overlay follows) and draws after the screen UI; the main camera leaves that
/// layer to it.
class OverlayCamera : public Component {
public:
    Ref<Camera> _camera;

protected:
    void LateUpdate() override
    {
        Ref<Camera> main = Camera::Main();
        // Without the last test, an overlay camera that had itself become the main one would
        // remove its own layer from its mask and draw nothing.
        if (!_camera || !main || main.Get() == _camera.Get())
            return;
        // Repeated each frame, because another camera may have become the main one since; clearing
        // a bit that is already clear changes nothing.
        main->cullingMask &= ~(1u << kOverlayLayer);
        Transform& t = _camera->transform();
        t.SetPosition(main->transform().Position());
        t.SetRotation(main->transform().Rotation());
        _camera->projection = main->projection;
        _camera->fieldOfView = main->fieldOfView;
        _camera->orthographicSize = main->orthographicSize;
        _camera->nearClip = main->nearClip;
        _camera->farClip = main->farClip;
    }
};

Ref<SceneObject> MakeRect(const std::string& name, SceneObject& parent, Vec2 size, Vec3 position)
{
    auto o = SceneObject::Create(name, &parent.transform());
    o->transform().SetLocalPosition(position);
    o->AddComponent<WorldRect>()->SetSize(size);
    return o;
}

Ref<ZenthoText> Label(const std::string& name, SceneObject& parent, Vec2 size, Vec3 position, TextAnchor anchor,
                      int order)
{
    auto o = MakeRect(name, parent, size, position);
    auto text = o->AddComponent<ZenthoText>();
    text->SortingOrderOffset(order);
    text->CharacterSize(kTextSize);
    text->Anchor(anchor);
    text->Alignment(anchor == TextAnchor::MiddleRight ? TextAlignment::Right : TextAlignment::Left);
    text->Color(kCaption);
    return text;
}

// One row of the table in BuildPerformanceOverlay. All four channel slots are always filled: an
// unused one has a colour with zero alpha and an empty name, and Graph switches it off by that
// alpha.
struct GraphStyle {
    const char* name;
    const char* label;
    int precision;
    float max;
    Color colors[4];
    const char* channels[4];
    float guides[2]; ///< below zero: none
};

/// One row: the caption and the current value in a strip, the graph below them.
Ref<ZenthoGraph> Graph(SceneObject& parent, const GraphStyle& style, float y)
{
    // The row is 0.5 high: 0.17 goes to the caption strip and 0.33 to the graph. `y` is the middle
    // of the whole row, so the graph's centre moves down by half the strip, 0.085, and the strip's
    // centre lies 0.165 + 0.085 = 0.25 above that, ending level with the row's top.
    const float graphHeight = kRowHeight - kCaptionHeight;
    auto o = MakeRect(style.name, parent, {kWidth, graphHeight}, {0, y - kCaptionHeight * 0.5f, 0});
    o->AddComponent<ZenthoUIInputReceiver>();
    auto graph = o->AddComponent<ZenthoGraph>();
    graph->_backgroundColor = kGraphBack;
    graph->_autoScale = true;
    graph->_max = style.max;
    graph->_valueTextPrecision = style.precision;
    graph->_label = style.label;
    graph->_guidLine0 = style.guides[0];
    graph->_guidLine1 = style.guides[1];
    graph->_guidLineWidth0 = graph->_guidLineWidth1 = 0.01f;
    // Guide 0 is red and guide 1 green in every graph, so the table lists the slower limit first:
    // 30 then 60 frames a second, or 33.3 then 16.7 ms, which are the same two rates as frame
    // times.
    graph->_guidLineColor0 = Color{1, 0.33f, 0.24f, 0.8f};
    graph->_guidLineColor1 = Color{0.24f, 0.77f, 0.6f, 0.8f};
    for (int i = 0; i < 4; ++i)
        graph->_channels[size_t(i)] = {style.channels[i], style.colors[i].a > 0, style.colors[i]};
    // Texts are laid out once so that they sit at their anchors; later figures only replace them.
    const float strip = graphHeight * 0.5f + kCaptionHeight * 0.5f;
    graph->_infoText = Label(std::string(style.name) + "Caption", *o, {kWidth - 0.1f, kCaptionHeight},
                             {0, strip, -0.01f}, TextAnchor::MiddleLeft, 2);
    graph->_infoText->Text(style.label);
    graph->_valueText = Label(std::string(style.name) + "Value", *o, {kWidth - 0.1f, kCaptionHeight},
                              {0, strip, -0.01f}, TextAnchor::MiddleRight, 2);
    graph->_valueText->Text("0");
    return graph;
}

} // namespace

Ref<PerformanceHUD> BuildPerformanceOverlay()
{
    // Five rows of 0.54 and 0.4 for the memory figures make 3.1.
    const float height = 5 * (kRowHeight + kRowGap) + 0.4f;
    // Half the height that a 40-degree camera sees at this distance is 3.64, less a margin of
    // 0.08. The root is centred on its own height, so it sits at 3.56 - 1.55 = 2.01. A change of
    // kDistance carries through here, a change of the field of view does not.
    const float top = kDistance * 0.364f - 0.08f; // tan 20 degrees
    auto root = SceneObject::Create("PerformanceOverlay");
    root->transform().SetLocalPosition({0, top - height * 0.5f, kDistance});
    root->AddComponent<WorldRect>()->SetSize({kWidth, height});
    auto canvas = root->AddComponent<ZenthoCanvas>();
    canvas->_mode = ZenthoCanvas::Mode::CameraSpace;
    canvas->_cameraModeSmoothing = 0;
    canvas->_sortingOrder = 100;
    // Emptied here and refilled in the loop below, so that the list holds exactly the five graphs,
    // in row order.
    root->AddComponent<ZenthoUIInput>()->_receivers.clear();

    const Color none{0, 0, 0, 0};
    // The order of the rows is both their order on screen and the index by which the graphs are
    // given to the HUD further down; move a row and those assignments must move with it.
    const GraphStyle styles[5] = {
        {"FpsGraph", "frames/s", 0, 60, {Color::Hex(0x3CC49A), none, none, none}, {"fps", "", "", ""}, {30, 60}},
        {"CpuGraph",
         "cpu ms: logic physics camera",
         1,
         20,
         {Color::Hex(0xFFC533), Color::Hex(0x4FB4F0), Color::Hex(0xF2543D), none},
         {"logic", "physics", "camera", ""},
         {33.3f, 16.7f}},
        {"GpuGraph",
         "draw ms: opaque alpha rest wait",
         1,
         20,
         {Color::Hex(0x3CC49A), Color::Hex(0x4FB4F0), Color::Hex(0xB48EE0), Color::Hex(0xF2543D)},
         {"opaque", "alpha", "rest", "wait"},
         {33.3f, 16.7f}},
        {"HeapGraph",
         "heap MiB: used free",
         1,
         64,
         {Color::Hex(0xFFC533), Color::Hex(0x8A6E5C), none, none},
         {"used", "free", "", ""},
         {-1, -1}},
        {"PoolGraph",
         "memory MiB: allocated resident",
         0,
         256,
         {Color::Hex(0x4FB4F0), Color::Hex(0x6B4A9E), none, none},
         {"allocated", "rest", "", ""},
         {-1, -1}},
    };
    // A dark panel behind everything keeps the figures readable over any scene.
    auto backdrop = MakeRect("Backdrop", *root, {kWidth + 0.12f, height + 0.12f}, {0, 0, 0.02f});
    auto panelImage = backdrop->AddComponent<ZenthoImage>();
    // Drawn below the root's own order, while the labels use an offset of 2 to stay on top of the
    // graphs.
    panelImage->SortingOrderOffset(-1);
    panelImage->UpdateSprite();
    panelImage->Sprite(SpriteFactory::Ui().RoundedRect(8, 2));
    panelImage->DrawMode(SpriteDrawMode::Sliced);
    panelImage->_sliceScale = 80;
    panelImage->Color(kBackdrop);
    panelImage->UpdateSprite();

    auto hud = root->AddComponent<PerformanceHUD>();
    auto panel = root->GetComponent<ZenthoUIInput>();
    Ref<ZenthoGraph> graphs[5];
    for (int i = 0; i < 5; ++i) {
        // Row centres step down from the top edge: 1.3 for the first, 0.76 for the second and
        // -0.86 for the fifth, whose lower edge at -1.11 leaves room for the memory row, which
        // starts at -1.19.
        const float y = height * 0.5f - (kRowHeight + kRowGap) * float(i) - kRowHeight * 0.5f;
        graphs[i] = Graph(*root, styles[i], y);
        panel->_receivers.push_back(graphs[i]->GetComponent<ZenthoUIInputReceiver>());
    }
    hud->_fpsGraph = graphs[0];
    hud->_cpuGraph = graphs[1];
    hud->_gpuGraph = graphs[2];
    hud->_heapGraph = graphs[3];
    hud->_poolGraph = graphs[4];

    auto row = MakeRect("MemoryRow", *root, {kWidth, 0.36f}, {0, -height * 0.5f + 0.18f, 0});
    const float quarter = kWidth / 4;
    const char* names[4] = {"HeapSize", "HeapUsed", "PoolSize", "PoolUsed"};
    Ref<ZenthoText> labels[4];
    for (int i = 0; i < 4; ++i) {
        // Centre of quarter i: the four columns fall at about -1.46, -0.49, 0.49 and 1.46, with
        // the caption 0.08 above the middle of the row and the figure 0.08 below it. Only the
        // figures are kept in `labels`, in the order of `names`.
        const float x = -kWidth * 0.5f + quarter * (float(i) + 0.5f);
        Label(std::string(names[i]) + "Caption", *row, {quarter, 0.36f}, {x, 0.08f, 0}, TextAnchor::MiddleCenter, 2)
            ->Text(names[i]);
        labels[i] = Label(names[i], *row, {quarter, 0.36f}, {x, -0.08f, 0}, TextAnchor::MiddleCenter, 2);
    }
    hud->_heapSize = labels[0];
    hud->_heapUsed = labels[1];
    hud->_poolSize = labels[2];
    hud->_poolUsed = labels[3];
    // Anything added under the root after this call needs the layer set as well, or the overlay
    // camera will not draw it.
    root->SetLayerRecursively(kOverlayLayer);

    auto rig = SceneObject::Create("PerformanceOverlayCamera");
    auto camera = rig->AddComponent<Camera>();
    camera->cullingMask = 1u << kOverlayLayer;
    // Clearing only the depth keeps the picture already on screen, so the overlay is drawn over it
    // instead of replacing it.
    camera->clearFlags = ClearFlags::DepthOnly;
    camera->overScreenUi = true;
    rig->AddComponent<OverlayCamera>()->_camera = camera;
    return hud;
}

} // namespace zb
