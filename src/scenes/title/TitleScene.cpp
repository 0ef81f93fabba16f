/*
 * Builds the title screen in two halves: a small 3D world with the snack on a table, and a panel
 * with greetings, a tap counter and a button. The halves meet only in the button's click handler,
 * which finds the model by name and tweens the hop of its Showcase. Showcase adds that hop to its
 * own bobbing in every update.
 */
#include "scenes/title/TitleScene.h"

#include <cmath>
#include <map>
#include <sstream>

#include "engine/anim/Tween.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutGroup.h"
#include "platform/Assets.h"
#include "scenes/art/KartArt.h"
#include "scenes/art/Palette.h"
#include "scenes/theme/Theme.h"

namespace zb {
namespace {

/// Turns the model slowly and lets it bob, as if idling on the spot.
class Showcase : public Component {
public:
    float hop = 0; ///< extra height from the hop tween

protected:
    void Update() override
    {
        const float t = Time::time();
        transform().SetLocalEulerAngles({0, 25 * std::sin(t * 0.8f), 0});
        // The position is written afresh on each update, so a hop has to come in through the
        // field; moving the transform from outside would be overwritten. The bob touches down
        // about every 1.05 seconds (pi / 3).
        transform().SetLocalPosition({0, 0.25f * std::abs(std::sin(t * 3.0f)) + hop, 0});
    }
};

// Reads one key and value per line, split at the first tab; further tabs stay in the value. Lines
// without a tab are skipped, and a repeated key keeps its last value.
std::map<std::string, std::string> LoadTexts()
{
    std::map<std::string, std::string> texts;
    std::istringstream in(Assets::ReadText("scenes/title.tsv"));
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos)
            texts[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return texts;
}

// Replaces the first {0} only: "{0} taps" with "12" gives "12 taps". Text without the placeholder
// comes back unchanged.
std::string Substitute(std::string text, const std::string& value)
{
    const size_t at = text.find("{0}");
    return at == std::string::npos ? text : text.replace(at, 3, value);
}

void BuildWorld()
{
    auto cameraObject = SceneObject::Create("MainCamera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 11, -27});
    // Aiming below the model lifts it above the middle of the view, leaving the lower part to the
    // panel.
    cameraObject->transform().LookAt({0, -3.5f, 0});
    auto camera = cameraObject->AddComponent<Camera>();
    camera->backgroundColor = Color::Hex(0xFFE3B0);
    camera->fieldOfView = 40;

    auto sun = SceneObject::Create("Sun");
    sun->transform().SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();

    auto table = SceneObject::Create("Table");
    table->AddComponent<MeshRenderer>(std::make_shared<Mesh>(MeshBuilder::Cylinder(11, 1, palette::kWood, 48)),
                                      Material::Make(ShaderKind::Lit));
    table->transform().SetPosition({0, -0.5f, 0});
    auto cloth = SceneObject::Create("Cloth");
    auto path = MeshBuilder::EllipsePath({9.5f, 9.5f}, 48);
    cloth->AddComponent<MeshRenderer>(
        std::make_shared<Mesh>(MeshBuilder::TrackStrip(path, -9.5f, 0, palette::kTomato, palette::kCream, 2)),
        Material::Make(ShaderKind::Lit));
    // The cloth at 0.01 and the shadow at 0.05 sit at different heights, since surfaces in one
    // plane would flicker.
    cloth->transform().SetPosition({0, 0.01f, 0});

    auto shadow = SceneObject::Create("Shadow");
    shadow->AddComponent<MeshRenderer>(art::BlobShadow(4.2f), Material::Make(ShaderKind::Transparent));
    shadow->transform().SetPosition({0, 0.05f, 0});

    // The click handler looks the model up by this name, so the two must change together.
    auto model = SceneObject::Create("Nomlet");
    model->AddComponent<MeshRenderer>(
        art::SnackInKart({Color::Hex(0x8E3FB5), Color::Hex(0x3CC49A), palette::kSunflower}),
        Material::Make(ShaderKind::Lit));
    model->AddComponent<Showcase>();
}

// Every key is read with at(), which throws when it is absent, so the file must hold title,
// tapped, play and the five language codes.
void BuildPanel(const std::map<std::string, std::string>& texts)
{
    auto root = theme::CanvasRoot("TitleCanvas", 10);
    auto panel = theme::Panel(root->Owner(), "WelcomePanel", texts.at("title"));
    panel->Place({0.5f, 0}, {0, 60}, {640, 600});
    auto lines = CreateUiObject("Lines", panel->Owner());
    // The 230 at the bottom keeps the lines clear of the button (52 to 148) and the counter (172
    // to 216).
    lines->Stretch(40, 230, 40, 90);
    lines->Owner().AddComponent<VerticalLayout>()->SetSpacing(6);
    for (const char* language : {"en", "es", "ar", "zh-Hans", "zh-Hant"}) {
        auto line = theme::Label(lines->Owner(), language, texts.at(language), 34, palette::kCocoa);
        line->Owner().GetComponent<RectTransform>()->SetSizeDelta({560, 56});
    }
    auto counter = theme::Label(panel->Owner(), "Counter", Substitute(texts.at("tapped"), "0"), 28, palette::kPlum);
    counter->Owner().GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 172}, {400, 44});
    auto play = theme::ColorButton(panel->Owner(), "PlayButton", texts.at("play"), palette::kMint);
    play->Owner().GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 52}, {340, theme::kButtonHeight});

    // The count is shared because the handler outlives this function. The handler also keeps its
    // own copy of the pattern, as the label's text has lost its {0} after the first substitution.
    auto taps = std::make_shared<int>(0);
    const std::string format = texts.at("tapped");
    play->onClick.Connect([taps, format, counter] {
        ++*taps;
        counter->SetText(Substitute(format, std::to_string(*taps)));
        auto model = Scene::Active().Find("Nomlet");
        // Without a model the tap still counts; only the hop is left out.
        if (!model)
            return;
        auto showcase = model->GetComponent<Showcase>();
        Tween::Value(showcase, 0.0f, 1.0f, 0.5f, [showcase](float v) {
            // As v goes from 0 to 1 the sine rises and falls back, so the hop peaks at 2.5 when v
            // is 0.5 and ends at about 0, leaving just the bob.
            if (showcase)
                showcase->hop = 2.5f * std::sin(v * 3.14159265f);
        });
    });
}

} // namespace

void BuildTitleScene()
{
    const auto texts = LoadTexts();
    BuildWorld();
    BuildPanel(texts);
}

} // namespace zb
