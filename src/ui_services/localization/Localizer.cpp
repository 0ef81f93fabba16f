/*
 * Static lookups go through the one live instance in `s_inst`, which Awake claims and OnDestroy
 * releases. Awake indexes the table, copies the device language into it and tries the
 * configuration step at once. While that step is unfinished, `_configuring` makes Update try it
 * again.
 */
#include "ui_services/localization/Localizer.h"

#include "engine/scene/SceneObject.h"
#include "platform/Log.h"
#include "ui_services/GameCoreServices.h"

namespace zb {

std::string Localizer::Get(const std::string& key)
{
    if (!s_inst) {
        Log::Error("localization", "Localizer instance is missing");
        return _errorText;
    }
    if (!s_inst->_localizationLib) {
        Log::Error("localization", "LocalizationDB is missing");
        return _errorText;
    }
    return s_inst->_localizationLib->GetLocalizedText(key);
}

std::string Localizer::GetFont(const std::string& original)
{
    if (!s_inst) {
        Log::Error("localization", "Localizer instance is missing");
        return original;
    }
    if (!s_inst->_localizationLib) {
        Log::Error("localization", "LocalizationDB is missing");
        return original;
    }
    return s_inst->_localizationLib->GetLocalizedFont(original);
}

void Localizer::Awake()
{
    // The first instance wins: a later one destroys itself without touching `s_inst`, and the test
    // in OnDestroy keeps its end from clearing the first one's registration.
    if (s_inst) {
        Log::Error("localization", "Duplicated Global Data Holder");
        Destroy(RefOf<Object>(*this));
        return;
    }
    s_inst = this;
    // `_configuring` stays false on this path, so Update never reaches AdvanceConfiguration, which
    // uses the table without a null check.
    if (!_localizationLib)
        return; // lookups log "LocalizationDB is missing"; there is nowhere to keep a language
    _localizationLib->BuildCache();
    _localizationLib->_lang = s_deviceLanguage;
    _preLocalizeOk = true;
    _configuring = !AdvanceConfiguration();
}

void Localizer::Update()
{
    if (_configuring)
        _configuring = !AdvanceConfiguration();
}

bool Localizer::AdvanceConfiguration()
{
    if (!_gameCore)
        _gameCore = GameCoreServices::Current();
    if (!_gameCore || !_gameCore->IsLoginDone())
        return false;
    const GameConfigFacts* config = _gameCore->GameConfig();
    // With no configuration at all, the device language stays.
    if (config && !config->localization_enabled)
        _localizationLib->_lang = LocalizationLib::Language::English;
    _localizeOk = true;
    return true;
}

void Localizer::OnDestroy()
{
    if (s_inst == this)
        s_inst = nullptr;
}

} // namespace zb
