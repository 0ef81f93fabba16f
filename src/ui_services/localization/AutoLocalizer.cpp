/*
 * Swaps a widget's text and font for localised ones as soon as the localiser is ready. Start and
 * LateUpdate mark a pass as pending, and Localize carries it out, tried again each frame until
 * Ready agrees. The last text observed is kept in _seen, so a change made by Localize itself is
 * noticed like one from outside.
 */
#include "ui_services/localization/AutoLocalizer.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "platform/Log.h"
#include "ui_services/localization/Localizer.h"

namespace zb {

void AutoLocalizer::Start()
{
    _text = GetComponent<Text>();
    if (!_text) {
        Log::Warn("localization", "There is no text component for AutoLocalizer");
        return;
    }
    _started = true;
    _seen = _text->GetText();
    _pending = true;
    Localize();
}

void AutoLocalizer::LateUpdate()
{
    if (!_started || !_text)
        return;
    if (_text->GetText() != _seen) { // the widget's text changed: another pass
        _seen = _text->GetText();
        _pending = true;
    }
    Localize();
}

bool AutoLocalizer::Ready() const
{
    const Localizer* localizer = Localizer::Inst();
    return localizer && (_dontWait ? localizer->PreLocalizeOk() : localizer->LocalizeOk());
}

void AutoLocalizer::Localize()
{
    if (!_pending || !Ready())
        return;
    // One pass does one lookup; LateUpdate raises the flag again only when the text differs from
    // _seen.
    _pending = false;
    if (_text->GetText().empty())
        return;
    std::string localized = Localizer::Get(_text->GetText());
    if (localized != _text->GetText()) {
        _text->SetText(localized); // seen as a change next frame: a key that names a key goes on
    }
    TextStyle style = _text->Style();
    style.font = Localizer::GetFont(style.font);
    if (!(style == _text->Style()))
        _text->SetStyle(style);
}

} // namespace zb
