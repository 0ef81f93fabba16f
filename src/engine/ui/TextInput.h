#pragma once
/// TextInput: a one-line text box. A press on it takes the keyboard focus; typed text is appended
/// (up to `maxLength` characters, newlines and control characters dropped), backspace removes the
/// last character, and return submits and gives up the focus. While focused a caret blinks after the
/// text; the placeholder shows while the text is empty.
#include <string>

#include "engine/core/Signal.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"

namespace zb {

class TextInput : public Component, public KeyboardHandler {
public:
    /// After each change of the text by typing or by SetText.
    Signal<const std::string&> onChanged;
    /// When return is pressed, with the text.
    Signal<const std::string&> onSubmit;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    /// Characters (not bytes); 0 for no limit.
    void SetMaxLength(int characters);
    int MaxLength() const { return _maxLength; }
    /// A masked box shows a dot for each character (for passwords); GetText still gives the text.
    void SetMasked(bool masked);
    /// The label that shows the text, and the one shown while it is empty.
    void SetTextView(Ref<Text> text);
    void SetPlaceholder(Ref<Text> placeholder);
    bool IsFocused() const { return _focused; }
    /// Gives this box the keyboard focus.
    void Focus();

    void OnFocus() override;
    void OnBlur() override;
    void OnTextInput(const std::string& utf8) override;
    void OnKeyDown(int key) override;

protected:
    void Update() override;

private:
    void Show();
    void PlaceCaret();

    Ref<Text> _view, _placeholder;
    Ref<SceneObject> _caret;
    std::string _text;
    int _maxLength = 0;
    bool _focused = false;
    bool _masked = false;
};

} // namespace zb
