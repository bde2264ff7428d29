#pragma once
// A line of editable text. A click focuses it; while focused, the UI
// system hands it the text typed each frame, Backspace deletes the last
// character and Return ends the edit. The text component shows the text,
// the placeholder shows while it is empty.

#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneEvent.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Graphic;
class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    using ListenerId = SceneEvent<const std::string &>::Id;

    static void RegisterFields(TypeRegistry &registry);

    ObjectRef<Text> textComponent;
    ObjectRef<Graphic> placeholder;
    int characterLimit = 0; // 0: no limit, else in characters

    const std::string &GetText() const { return _text; }
    // Cut to the character limit; listeners hear a change.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    bool IsFocused() const { return _isFocused; }
    void Focus();
    // Ends the edit; end-edit listeners hear the text.
    void Unfocus();
    // Typing while focused.
    void Type(std::string_view typed);
    void Backspace();

    ListenerId AddValueChangedListener(std::function<void(const std::string &)> listener) {
        return _valueChanged.Subscribe(std::move(listener));
    }
    ListenerId AddEndEditListener(std::function<void(const std::string &)> listener) {
        return _endEdit.Subscribe(std::move(listener));
    }
    void RemoveAllListeners() {
        _valueChanged.Clear();
        _endEdit.Clear();
    }

    void OnPointerClick(const PointerEventData &data) override;

protected:
    void OnEnable() override { Show(); }
    void OnDisable() override;

private:
    void Set(std::string text, bool notify);
    void Show();

    std::string _text;
    bool _isFocused = false;
    SceneEvent<const std::string &> _valueChanged;
    SceneEvent<const std::string &> _endEdit;
};

} // namespace engine
