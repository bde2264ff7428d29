/*
 * Keeps an edited string, its on-screen text and its placeholder in step. Typing, deleting and
 * assigning from code all end in one setter, which cuts to the limit, stores, redraws and then
 * notifies. Focus gates the keyboard paths but not the assigning ones.
 */
#include "engine/ui/InputField.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Keeps at most `limit` whole UTF-8 characters.
std::string CutToCharacters(std::string text, int limit) {
    // Zero and negative limits both mean unlimited.
    if (limit <= 0)
        return text;
    size_t offset = 0;
    for (int count = 0; offset < text.size() && count < limit; ++count)
        NextCodepoint(text, offset);
    // The offset stands on a character boundary, so no sequence is split: "héllo" with limit 2
    // keeps 3 bytes.
    text.resize(offset);
    return text;
}

} // namespace

void InputField::RegisterFields(TypeRegistry &registry) {
    registry.Type<InputField>("InputField")
        .Base<Selectable>()
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("text", &InputField::_text);
}

void InputField::SetText(std::string text) {
    Set(std::move(text), true);
}

void InputField::SetTextWithoutNotify(std::string text) {
    Set(std::move(text), false);
}

void InputField::Set(std::string text, bool notify) {
    text = CutToCharacters(std::move(text), characterLimit);
    // Compared after the cut, so typing into a full field raises no event.
    bool changed = text != _text;
    _text = std::move(text);
    Show();
    if (changed && notify)
        _valueChanged.Invoke(_text);
}

void InputField::Show() {
    if (Text *shown = textComponent.Get())
        shown->SetText(_text);
    if (Graphic *hint = placeholder.Get())
        hint->SetEnabled(_text.empty());
}

void InputField::Focus() {
    if (IsInteractable())
        _isFocused = true;
}

void InputField::Unfocus() {
    if (!_isFocused)
        return;
    // Cleared before the event, so a listener that calls this again returns at once and the edit
    // ends once.
    _isFocused = false;
    _endEdit.Invoke(_text);
}

void InputField::Type(std::string_view typed) {
    if (!_isFocused || typed.empty())
        return;
    SetText(_text + std::string(typed));
}

void InputField::Backspace() {
    if (!_isFocused || _text.empty())
        return;
    // For "aé", 3 bytes, the cut starts at 2, steps back to 1 and leaves "a".
    size_t cut = _text.size() - 1;
    // Step back over continuation bytes so a whole character goes.
    while (cut > 0 && (static_cast<unsigned char>(_text[cut]) & 0xC0) == 0x80)
        --cut;
    SetText(_text.substr(0, cut));
}

void InputField::OnPointerClick(const PointerEventData &) {
    Focus();
}

void InputField::OnDisable() {
    Unfocus();
}

} // namespace engine
