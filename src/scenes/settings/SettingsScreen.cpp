/*
 * Builds the settings window and the developer panel from theme widgets and wires them to the
 * components that hold their logic. BuildSettingsScreen puts SettingUI on an object of its own,
 * then hands it the labels, field and switches while the panel is laid out from the top down. Taps
 * and changes come back through handlers that hold a Ref to that component. The canvas is switched
 * off last, so the finished screen stays unseen until its canvas is switched on. BuildDebugMenu
 * does much the same for DebugMenu and adds a recycled list.
 */
#include "scenes/settings/SettingsScreen.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/MirrorWithText.h"
#include "engine/ui/ScrollView.h"
#include "scenes/art/Palette.h"
#include "scenes/theme/Bind.h"
#include "scenes/theme/Fields.h"
#include "scenes/theme/Theme.h"
#include "screens/settings/DebugMenu.h"
#include "ui_services/localization/AutoLocalizer.h"

namespace zb {
namespace {

constexpr int kSettingsSortOrder = 400;
constexpr float kPanelWidth = 640;

Ref<Text> LeftLabel(SceneObject& parent, const std::string& name, const std::string& key, float size)
{
    auto label = theme::LocalizedLabel(parent, name, key, size, palette::kCocoa);
    TextStyle style = label->Style();
    style.align = TextAlign::Left;
    label->SetStyle(style);
    return label;
}

/// A row card with an icon, a caption and a switch at its right (mirrored when the caption reads right
/// to left); `top` is the row's top edge.
Ref<Toggle> SwitchRow(SceneObject& panel, const std::string& name, const std::string& icon, const std::string& key,
                      float top)
{
    auto row = CreateUiObject(name, panel);
    row->Place({0.5f, 1}, {0, top}, {kPanelWidth - 80, 96});
    theme::Rounded(*row, 24, theme::Darker(palette::kCream, 0.93f))->SetRaycastTarget(false);
    auto iconLabel = theme::Label(row->Owner(), name + "Icon", icon, 44, palette::kCocoa);
    iconLabel->Owner().GetComponent<RectTransform>()->Place({0, 0.5f}, {20, 0}, {64, 64});
    auto caption = LeftLabel(row->Owner(), name + "Caption", key, 38);
    // The margins keep clear of the neighbours: the icon ends at 20 + 64 = 84 and the caption
    // starts at 100; the switch takes 24 + 116 = 140 from the right and the caption stops at 150.
    caption->Owner().GetComponent<RectTransform>()->Stretch(100, 10, 150, 10);
    auto toggle = theme::Switch(row->Owner(), name + "Switch");
    toggle->Owner().GetComponent<RectTransform>()->Place({1, 0.5f}, {-24, 0}, {116, 64});
    row->Owner().AddComponent<MirrorWithText>()->caption = caption; // in Arabic the row runs from the right
    return toggle;
}

// A button across the panel's inner width with its top edge at `top`. The AutoLocalizer goes on
// the Text found below the button, since that child and not the button holds the words.
Ref<Button> WideButton(SceneObject& panel, const std::string& name, const std::string& key, Color color, float top)
{
    auto button = theme::ColorButton(panel, name, key, color);
    button->Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {0, top}, {kPanelWidth - 80, theme::kButtonHeight});
    button->Owner().GetComponentInChildren<Text>()->Owner().AddComponent<AutoLocalizer>();
    return button;
}

void NameSection(SceneObject& panel, const Ref<SettingUI>& settings)
{
    auto caption = LeftLabel(panel, "NameCaption", "SETTINGS_NAME", 30);
    caption->Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -112}, {kPanelWidth - 80, 40});
    auto current = theme::Label(panel, "CurrentName", "", 44, palette::kCocoa);
    TextStyle style = current->Style();
    style.align = TextAlign::Left;
    style.wrap = false;
    current->SetStyle(style);
    current->Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -164}, {kPanelWidth - 80, 60});
    settings->_playerNameText = current;

    auto field = theme::TextField(panel, "NameField", "SETTINGS_NAME_HINT", 20);
    // Field and button share the inner width of 560: 176 is the button's 160 and a gap of 16. That
    // leaves the field 384, from 40 to 424, with the button from 440 to 600.
    field->Owner().GetComponent<RectTransform>()->Place({0, 1}, {40, -240}, {kPanelWidth - 80 - 176, 84});
    settings->_playerName = field;
    auto save = theme::ColorButton(panel, "NameSave", "SETTINGS_RENAME", palette::kMint);
    save->Owner().GetComponent<RectTransform>()->Place({1, 1}, {-40, -240}, {160, 84});
    save->Owner().GetComponentInChildren<Text>()->Owner().AddComponent<AutoLocalizer>();
    Ref<SettingUI> ref = settings;
    // Submitting the field and tapping the button end in the same method. The submitted text is
    // dropped here, so OnPlayerNameChanged gets no name passed in; the field it can read was
    // handed over above.
    field->onSubmit.Connect([ref](const std::string&) {
        if (ref)
            ref->OnPlayerNameChanged();
    });
    theme::BindClick(save, ref, &SettingUI::OnPlayerNameChanged);
}

} // namespace

Ref<SettingUI> BuildSettingsScreen()
{
    // The screen's logic lives beside its canvas, which stays inactive until shown.
    auto settings = SceneObject::Create("SettingUI")->AddComponent<SettingUI>();
    auto root = theme::CanvasRoot("SettingsCanvas", kSettingsSortOrder);
    theme::Backdrop(root->Owner());
    auto panel = theme::Panel(root->Owner(), "SettingsPanel", "SETTINGS_TITLE");
    panel->Place({0.5f, 0.5f}, {0, -10}, {kPanelWidth, 860});
    // Comes before the content is added: the search takes a Text from under the panel, and at this
    // point the panel holds only what it brought itself, so the title is found.
    panel->Owner().GetComponentInChildren<Text>()->Owner().AddComponent<AutoLocalizer>();

    NameSection(panel->Owner(), settings);
    settings->_music = SwitchRow(panel->Owner(), "Music", "🎵", "SETTINGS_MUSIC", -348);
    settings->_sound = SwitchRow(panel->Owner(), "Sound", "🔔", "SETTINGS_SOUND", -460);
    auto support = WideButton(panel->Owner(), "SupportButton", "SETTINGS_SUPPORT", palette::kSky, -592);
    auto terms = WideButton(panel->Owner(), "TermsButton", "SETTINGS_TERMS", palette::kPlum, -716);

    auto close = theme::CloseCross(panel->Owner(), "SettingsClose", nullptr);

    Ref<SettingUI> ref = settings;
    settings->_music->onValueChanged.Connect([ref](bool) {
        if (ref)
            ref->OnMusicChanged();
    });
    settings->_sound->onValueChanged.Connect([ref](bool) {
        if (ref)
            ref->OnSoundChanged();
    });
    theme::BindClick(support, ref, &SettingUI::OnContactSupport);
    theme::BindClick(terms, ref, &SettingUI::OnTermsOfService);
    theme::BindClick(close, ref, &SettingUI::OnClose);
    // The switches start as the saved preferences say once the players are there.
    settings->_music->SetIsOn(true, false);
    settings->_sound->SetIsOn(true, false);
    // SettingUI sits on another object, so switching the canvas off does not switch the component
    // off with it.
    settings->_canvasGO = root->OwnerRef();
    root->Owner().SetActive(false);
    return settings;
}

// Builds the developer panel one sorting step above the settings. DebugMain and DebugABTest fill
// the same area below the title, so the second starts switched off; with both on they would lie
// over each other.
void BuildDebugMenu()
{
    auto root = theme::CanvasRoot("DebugCanvas", kSettingsSortOrder + 1);
    auto panel = theme::Panel(root->Owner(), "DebugPanel", "Debug");
    panel->Place({0.5f, 0.5f}, {0, 0}, {kPanelWidth, 900});
    auto main = CreateUiObject("DebugMain", panel->Owner());
    main->Stretch(30, 30, 30, 110);
    auto playerId = theme::Label(main->Owner(), "DebugPlayerId", "", 28, palette::kCocoa);
    playerId->Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -40}, {560, 80});
    auto abTest = CreateUiObject("DebugABTest", panel->Owner());
    abTest->Stretch(30, 30, 30, 110);
    auto scroll = abTest->Owner().AddComponent<ScrollView>();
    auto content = CreateUiObject("Content", abTest->Owner());
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    scroll->SetContent(content);
    auto list = abTest->Owner().AddComponent<RecyclingList>();

    auto menu = root->Owner().AddComponent<DebugMenu>();
    Ref<DebugMenu> ref = menu;
    // The first callback makes an empty row, the second fills it for an index. Rows are reused for
    // other entries, so whatever differs between entries must be set in the second, which reads
    // _rows at that moment.
    list->Setup(
        scroll,
        [](SceneObject& parent) {
            auto row = theme::RowCard(parent, "ABTestRow");
            auto entry = row->Owner().AddComponent<ABTestEntry>();
            entry->_text = theme::Label(row->Owner(), "ABTestText", "", 28, palette::kCocoa);
            return row->OwnerRef();
        },
        [ref](SceneObject& row, int index) {
            // An index outside the data leaves the row as it is: with 3 entries, both -1 and 3
            // return here.
            if (!ref || index < 0 || size_t(index) >= ref->_rows.size())
                return;
            if (auto entry = row.GetComponent<ABTestEntry>())
                entry->ScrollCellContent(ref->_rows[size_t(index)]);
        });
    list->SetRowHeight(80);
    menu->_mainCavans = root->OwnerRef();
    menu->_main = main->OwnerRef();
    menu->_abTest = abTest->OwnerRef();
    menu->_playerId = playerId;
    menu->_scrollView = list;
    abTest->Owner().SetActive(false);

    // An object of its own outside the debug canvas, so the listener stays when the panel removes
    // itself.
    SceneObject::Create("DeepLinkListener")->AddComponent<DeepLinkListener>();
}

} // namespace zb
