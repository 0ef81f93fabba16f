/*
 * Connects the settings screen to the audio players, the stored preferences, the player data and
 * the system's link opener. At start the stored mutes are applied to the players and switches;
 * later each switch change goes the other way, from the switch to the player and then to disk. A
 * rename runs as a routine whose handle also serves as the busy mark. The support mail and the
 * terms link take their content from the game configuration, which is used only once login is
 * done.
 */
#include "screens/settings/SettingUI.h"

#include <memory>

#include "datastore/DeviceID.h"
#include "engine/scene/SceneObject.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/audio/BGMPlayer.h"
#include "game/audio/SFXPlayer.h"
#include "game/common/PlayerNames.h"
#include "game/common/TextArgs.h"
#include "game/common/Widgets.h"
#include "game/core/SceneInstance.h"
#include "game/data/GameConfigModel.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "net/DeploymentSettings.h"
#include "platform/KeyValueSettings.h"
#include "platform/Log.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {
namespace {

constexpr const char* kSubject = "[Gildenrow Customer Support]";
// {0} is replaced by the device id in SupportMailUrl.
constexpr const char* kBody = "UserID: {0}\r\n\r\nPlease enter your feedback here.\r\n";

// Gives null until login has finished, so callers need one pointer test to cover both a missing
// manager and an unfinished login.
Ref<RemoteDataMgr> LoggedIn()
{
    auto data = RemoteDataMgr::_inst();
    return data && data->IsLoginDone() ? data : Ref<RemoteDataMgr>();
}

/// Sets a preference and keeps it on disk at once: a mute must hold even if the game is killed.
void Remember(const std::string& key, int value)
{
    KeyValueSettings::Current().SetInt(key, value);
    KeyValueSettings::Current().Save();
}

/// A switch's change: `setAudible` with its state, and the preference kept (1 muted, 0 audible).
template <class F>
void Apply(const Ref<Toggle>& toggle, const std::string& key, F setAudible)
{
    if (!toggle)
        return;
    // The switch has already changed when this runs, so its present state is the one to apply. The
    // stored value is the inverse: on is kept as 0, off as 1.
    const bool audible = toggle->IsOn();
    setAudible(audible);
    Remember(key, audible ? 0 : 1);
}

} // namespace

void SettingUI::Awake()
{
    if (!ClaimInstance(s_inst, *this)) {
        Log::Error("settings", "dup instances");
        Destroy(OwnerRef());
    }
}

void SettingUI::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
}

void SettingUI::Start()
{
    CoroutineMgr::StartCoroutine(DoStart());
}

Routine SettingUI::DoStart()
{
    // A key that was never stored reads as 0, so music and sound are audible on a first run.
    const int music = KeyValueSettings::Current().GetInt(_keyMusic, 0);
    const int sound = KeyValueSettings::Current().GetInt(_keySound, 0);
    // The audio players may come up later than this screen, so nothing is applied until both
    // exist.
    co_yield WaitUntil([] { return BGMPlayer::_inst() && SFXPlayer::_inst(); });
    auto bgm = BGMPlayer::_inst();
    auto sfx = SFXPlayer::_inst();
    if (!bgm || !sfx)
        co_return;
    music == 1 ? bgm->Mute() : bgm->Unmute();
    sound == 1 ? sfx->Mute() : sfx->Unmute();
    if (_music)
        _music->SetIsOn(music != 1, false);
    if (_sound)
        _sound->SetIsOn(sound != 1, false);
}

void SettingUI::Show()
{
    // Before login is done the name label keeps its old text, but the screen still opens.
    if (auto data = LoggedIn(); data && data->_player)
        SetText(_playerNameText, ShownPlayerName(data->_player->name));
    SetActive(_canvasGO, true);
}

void SettingUI::OnClose()
{
    SetActive(_canvasGO, false);
}

void SettingUI::OnMusicChanged()
{
    auto bgm = BGMPlayer::_inst();
    Apply(_music, _keyMusic, [bgm](bool audible) {
        if (bgm)
            audible ? bgm->Unmute() : bgm->Mute();
    });
}

void SettingUI::OnSoundChanged()
{
    auto sfx = SFXPlayer::_inst();
    Apply(_sound, _keySound, [sfx](bool audible) {
        if (sfx)
            audible ? sfx->Unmute() : sfx->Mute();
    });
}

void SettingUI::OnPlayerNameChanged()
{
    // A handle that is not null means a rename is still running, and a second one is refused until
    // its cleanup empties the handle. An empty input is ignored as well.
    if (!_changeNameCoroutine.IsNull() || !_playerName || _playerName->GetText().empty())
        return;
    _changeNameCoroutine = CoroutineMgr::StartCoroutine(DoChangeName(_playerName->GetText()));
}

Routine SettingUI::DoChangeName(std::string name)
{
    Ref<SettingUI> self = RefOf(*this);
    CoroutineMgr::RegisterCleanup([self] {
        if (self)
            self->_changeNameCoroutine = {};
    });
    // Without the data manager the routine ends here, and the cleanup registered above still runs.
    auto data = RemoteDataMgr::_inst();
    if (!data)
        co_return;
    co_yield WithLoadingOverlay(data->SetName(std::move(name)));
    // The label is filled from the stored player rather than from the typed text, so it shows the
    // name the game data really holds after the request.
    if (auto shown = LoggedIn(); shown && shown->_player)
        SetText(_playerNameText, ShownPlayerName(shown->_player->name));
}

std::string SettingUI::MyEscapeURL(const std::string& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Bytes are read as unsigned, since a negative char would give a wrong index into kHex below.
    // Text in UTF-8 is escaped byte by byte, so a two-byte letter becomes two escapes.
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        if (plain)
            out += char(c);
        else if (c == ' ')
            out += '+';
        else {
            // The high four bits come first, then the low four: "@" is 0x40 and becomes "%40".
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    // A plus sign in the input is already "%2B" by now, so each "+" left in the string stands for
    // a blank. "a b+c" becomes "a+b%2Bc" and then "a%20b%2Bc".
    std::string spaced;
    for (char c : out)
        spaced += c == '+' ? std::string("%20") : std::string(1, c);
    return spaced;
}

std::string SettingUI::SupportMailUrl()
{
    std::string address = DeploymentSettings::LoadShipped().supportEmail;
    std::string subject = kSubject, body = kBody;
    if (auto data = LoggedIn()) {
        // The configuration replaces address, subject and body together; the built-in texts are
        // not used to fill in single empty fields.
        if (auto config = data->GameConfig()) {
            address = config->cs_email;
            subject = config->cs_title;
            body = config->cs_body;
        }
    }
    // Has to happen before escaping, which would turn the braces of {0} into "%7B0%7D" and leave
    // nothing to replace.
    body = FormatArgs(body, {DeviceID::Get()});
    return "mailto:" + MyEscapeURL(address) + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(body);
}

void SettingUI::OnContactSupport()
{
    _urlOpener.Open(SupportMailUrl());
}

void SettingUI::OnTermsOfService()
{
    auto data = LoggedIn();
    auto config = data ? data->GameConfig() : nullptr;
    // Without a finished login and a configuration there is no address to open, so the tap does
    // nothing.
    if (config)
        _urlOpener.Open(config->terms_of_service_url);
}

} // namespace zb
