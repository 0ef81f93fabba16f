/*
 * Edits a UTF-8 string from keyboard events and mirrors it into a label, a placeholder and a
 * caret. Typing and backspace build a new string and hand it to SetText, which refreshes the views
 * through Show and then emits onChanged. Focus normally goes through the EventSystem, while
 * OnFocus and OnBlur record the result. Update blinks the caret and places it from the label's
 * last layout.
 */
#include "engine/ui/TextInput.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/RectTransform.h"

namespace zb {

namespace {

// SDL keycodes.
constexpr int kBackspace = 8;
constexpr int kReturn = 13;
constexpr int kKeypadEnter = 0x40000058;
constexpr int kEscape = 27;

// UTF-8 bytes after the first of a sequence have the form 10xxxxxx. Skipping them counts "é", the
// bytes C3 A9, as one character.
bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

int CountCharacters(const std::string& s)
{
    int n = 0;
    for (char c : s)
        n += IsContinuation(c) ? 0 : 1;
    return n;
}

/// The length in bytes of the UTF-8 sequence that starts with `lead`.
size_t SequenceLength(unsigned char lead)
{
    return lead < 0x80 ? 1 : lead >> 5 == 0x6 ? 2 : lead >> 4 == 0xE ? 3 : 4;
}

} // namespace

// The length limit is not applied here, only to typed text. The views are refreshed before the
// signal, so a listener finds them up to date.
void TextInput::SetText(std::string text)
{
    if (text == _text)
        return;
    _text = std::move(text);
    Show();
    onChanged.Emit(_text);
}

void TextInput::SetMaxLength(int characters)
{
    _maxLength = characters;
}

void TextInput::SetMasked(bool masked)
{
    _masked = masked;
    Show();
}

void TextInput::SetTextView(Ref<Text> text)
{
    _view = std::move(text);
    Show();
}

void TextInput::SetPlaceholder(Ref<Text> placeholder)
{
    _placeholder = std::move(placeholder);
    Show();
}

void TextInput::Focus()
{
    // Without an event system the box still marks itself focused.
    if (EventSystem* events = EventSystem::Current())
        events->SetFocus(RefOf(*this));
    else
        OnFocus();
}

void TextInput::OnFocus()
{
    _focused = true;
    Show();
}

void TextInput::OnBlur()
{
    _focused = false;
    Show();
}

void TextInput::OnTextInput(const std::string& utf8)
{
    // Collected first, so one input event emits onChanged at most once.
    std::string added;
    int count = CountCharacters(_text);
    for (size_t i = 0; i < utf8.size();) {
        // The cap keeps a sequence cut off at the end of the input from reading past it.
        const size_t length = std::min(SequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        // With a limit of 5 and "abcd" in the box, typing "xyz" adds only the x.
        if (_maxLength > 0 && count >= _maxLength)
            break;
        if (length > 1 || static_cast<unsigned char>(utf8[i]) >= 0x20)
            if (utf8[i] != 0x7F) {
                added.append(utf8, i, length);
                ++count;
            }
        i += length;
    }
    if (!added.empty())
        SetText(_text + added);
}

void TextInput::OnKeyDown(int key)
{
    if (key == kBackspace && !_text.empty()) {
        std::string text = _text;
        size_t end = text.size() - 1;
        // Steps back to the sequence's first byte so that no partial character is left. In "aé",
        // the bytes 61 C3 A9, `end` goes from 2 to 1 and "a" remains.
        while (end > 0 && IsContinuation(text[end]))
            --end;
        text.resize(end);
        SetText(std::move(text));
    } else if (key == kReturn || key == kKeypadEnter) {
        // A copy, so a listener that clears the box while handling onSubmit does not change the
        // string it was given.
        const std::string submitted = _text;
        // The focus is cleared only when this box holds it, so another box does not lose it.
        if (EventSystem* events = EventSystem::Current(); events && events->Focused().Get() == this)
            events->SetFocus({});
        else
            OnBlur();
        onSubmit.Emit(submitted);
    } else if (key == kEscape) {
        if (EventSystem* events = EventSystem::Current(); events && events->Focused().Get() == this)
            events->SetFocus({});
    }
}

void TextInput::Update()
{
    if (!_caret)
        return;
    // Half a second on and half a second off, in unscaled time.
    const bool visible = _focused && std::fmod(Time::unscaledTime(), 1.0f) < 0.5f;
    if (_caret->ActiveSelf() != visible)
        _caret->SetActive(visible);
    // Repeated on each visible frame because the label is laid out only when it is drawn, so the
    // width after a keystroke is known later.
    if (visible)
        PlaceCaret();
}

void TextInput::Show()
{
    if (_view) {
        std::string shown;
        if (_masked)
            for (int i = CountCharacters(_text); i > 0; --i)
                shown += "\u2022";
        _view->SetText(_masked ? shown : _text);
    }
    // The placeholder also hides while an empty box has the focus.
    if (_placeholder)
        _placeholder->Owner().SetActive(_text.empty() && !_focused);
    // Made once, when there is a label to be its parent.
    if (_view && !_caret) {
        auto caret = CreateUiObject("Caret", _view->Owner());
        caret->Owner().AddComponent<ImageView>()->SetRaycastTarget(false);
        _caret = caret->OwnerRef();
    }
    // Only hides the caret; Update shows it again in step with the blinking.
    if (_caret && !_focused)
        _caret->SetActive(false);
}

void TextInput::PlaceCaret()
{
    auto rt = _caret->GetComponent<RectTransform>();
    if (!rt || !_view)
        return;
    const TextStyle& style = _view->Style();
    const auto& layout = _view->Layout();
    const float width = _text.empty() || !layout ? 0.0f : layout->size.x;
    const float box = _view->GetComponent<RectTransform>() ? _view->GetComponent<RectTransform>()->LocalRect().w : 0;
    // Right-to-left text mirrors its alignment and ends at its left edge.
    const bool rtl = !_text.empty() && layout && layout->rightToLeft;
    TextAlign align = style.align;
    if (rtl && align != TextAlign::Center)
        align = align == TextAlign::Left ? TextAlign::Right : TextAlign::Left;
    // Measured from the box's centre. With a box of 200 and text 60 wide, left alignment gives
    // -100 and a caret at -38; right-to-left text of the same style is mirrored to a left edge of
    // 40, with the caret at 38.
    const float left = align == TextAlign::Left    ? -box * 0.5f
                       : align == TextAlign::Right ? box * 0.5f - width
                                                   : -width * 0.5f;
    rt->Place({0.5f, 0.5f}, {rtl ? left - 2 : left + width + 2, 0}, {3, style.size});
    if (auto image = _caret->GetComponent<ImageView>())
        image->SetColor(style.color);
}

} // namespace zb
