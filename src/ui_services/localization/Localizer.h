#pragma once
/// Localizer: the scene's owner of the localisation table and of the interface language, which it
/// chooses in two stages. When it wakes it takes the device's language (`PreLocalizeOk`); once the
/// game's login is done it keeps it when the game configuration enables localisation, and switches
/// to English otherwise (`LocalizeOk`). A failed login never reaches the second stage.
/// `Get` and `GetFont` are the lookups that every screen uses. Main thread only.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "ui_services/localization/LocalizationLib.h"

namespace zb {

class GameCoreServices;

class Localizer : public Component {
public:
    /// The table; set by the scene before the component wakes.
    std::shared_ptr<LocalizationLib> _localizationLib;

    /// The text of `key` in the interface language ("" and unknown keys pass through). Logs and
    /// gives "" when there is no localiser or no table.
    static std::string Get(const std::string& key);
    /// The font role that replaces `original` in the interface language.
    static std::string GetFont(const std::string& original);
    /// The localiser of the scene, or null.
    static Localizer* Inst() { return s_inst; }

    bool PreLocalizeOk() const { return _preLocalizeOk; }
    bool LocalizeOk() const { return _localizeOk; }

    /// The device's language, as the app chose it from its options or the system.
    static void SetDeviceLanguage(LocalizationLib::Language language) { s_deviceLanguage = language; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// One check of the second stage; true when it is done.
    bool AdvanceConfiguration();

    static inline Localizer* s_inst = nullptr;
    static inline LocalizationLib::Language s_deviceLanguage = LocalizationLib::Language::English;
    static inline const std::string _errorText;
    bool _preLocalizeOk = false;
    bool _localizeOk = false;
    bool _configuring = false;
    GameCoreServices* _gameCore = nullptr;
};

} // namespace zb
