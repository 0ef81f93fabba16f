#pragma once
/// SettingUI: the settings screen of the home HUD: music and sound switches that hold across runs
/// (the engine's settings "Setting_Music_Key" and "Setting_Sound_Key", 1 muted), the player's new
/// name, a support mail that carries the device id, and the terms of service. Scene singleton
/// (`Inst`), main thread.
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"
#include "platform/UrlOpener.h"

namespace zb {

class SettingUI : public Component {
public:
    Ref<SceneObject> _canvasGO;
    Ref<Text> _playerNameText;
    Ref<TextInput> _playerName;
    Ref<Toggle> _music, _sound;
    std::string _keyMusic = "Setting_Music_Key";
    std::string _keySound = "Setting_Sound_Key";
    CoroutineHandle _changeNameCoroutine;
    /// Opens the mail and web links; tests give it a launcher that records them.
    UrlOpener _urlOpener;

    static Ref<SettingUI> Inst() { return s_inst; }

    void Show();
    void OnClose();
    void OnMusicChanged();
    void OnSoundChanged();
    void OnPlayerNameChanged();
    void OnContactSupport();
    void OnTermsOfService();

    /// Form escaping (a blank becomes "+"), then every "+" as "%20", so that mail apps show blanks.
    static std::string MyEscapeURL(const std::string& text);
    /// The support mail's link: the configuration's address, subject and body after login, the
    /// built-in ones before; the body names the device id.
    static std::string SupportMailUrl();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine DoStart();
    Routine DoChangeName(std::string name);

    static inline Ref<SettingUI> s_inst;
};

} // namespace zb
