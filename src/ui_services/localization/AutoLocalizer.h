#pragma once
/// AutoLocalizer: sits beside a Text and replaces its text by Localizer::Get of it, and its font
/// role by Localizer::GetFont, when it starts and whenever the text changes, once the localiser has
/// reached its final language (or, with `_dontWait`, its first one). An empty text is left alone.
/// A translated text that is itself a key is translated once more; the chain ends when a lookup
/// changes nothing.
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace zb {

class Text;

class AutoLocalizer : public Component {
public:
    bool _dontWait = false;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    bool Ready() const;
    void Localize();

    Ref<Text> _text;
    std::string _seen;
    bool _pending = false;
    bool _started = false;
};

} // namespace zb
