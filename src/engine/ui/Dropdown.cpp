/*
 * Keeps a chosen index within a list of text options and shows the list as temporary copies of one
 * item object. Value changes pass through Set, which clamps, updates the caption and then notifies
 * if asked. Show builds the copies and wires each button to choose its index and call Hide, which
 * destroys them; _isShown keeps the two paired.
 */
#include "engine/ui/Dropdown.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

void Dropdown::RegisterFields(TypeRegistry &registry) {
    registry.Type<Dropdown>("Dropdown")
        .Base<Selectable>()
        .Field("captionText", &Dropdown::captionText)
        .Field("template", &Dropdown::listTemplate)
        .Field("item", &Dropdown::item)
        .Field("options", &Dropdown::_options)
        .Field("value", &Dropdown::_value);
}

// Resets the value to 0 without telling listeners.
void Dropdown::ClearOptions() {
    _options.clear();
    Set(0, false);
}

// The value stays as it is, but the caption is redrawn because an index that named nothing may now
// name an option.
void Dropdown::AddOptions(const std::vector<std::string> &options) {
    _options.insert(_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::SetValue(int value) {
    Set(value, true);
}

void Dropdown::SetValueWithoutNotify(int value) {
    Set(value, false);
}

void Dropdown::Set(int value, bool notify) {
    // With no options this is 0 rather than -1, which keeps the clamp range valid. With three
    // options, SetValue(7) stores 2.
    int last = std::max(0, static_cast<int>(_options.size()) - 1);
    int clamped = std::clamp(value, 0, last);
    bool changed = clamped != _value;
    _value = clamped;
    // The value and caption are updated before listeners run, so a listener that reads Value()
    // sees the new choice.
    RefreshShownValue();
    if (changed && notify)
        _valueChanged.Invoke(clamped);
}

void Dropdown::RefreshShownValue() {
    if (Text *caption = captionText.Get()) {
        // An empty option list leaves the value at 0 with nothing to show, so the caption is
        // blanked.
        bool hasOption = _value >= 0 && static_cast<size_t>(_value) < _options.size();
        caption->SetText(hasOption ? _options[static_cast<size_t>(_value)] : std::string());
    }
}

void Dropdown::OnPointerClick(const PointerEventData &) {
    if (!IsInteractable())
        return;
    if (_isShown)
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    SceneObject *list = listTemplate.Get();
    SceneObject *original = item.Get();
    if (list == nullptr || original == nullptr || _isShown)
        return;
    SceneManager *scenes = GameObject().Manager();
    if (scenes == nullptr)
        return;
    list->SetActive(true);
    _isShown = true;
    Transform *parent = original->GetTransform().Parent();
    for (size_t i = 0; i < _options.size(); ++i) {
        SceneObject *copy = scenes->Instantiate(*original, parent);
        if (copy == nullptr)
            continue;
        // The original is left inactive after the first opening, so each copy is activated
        // explicitly.
        copy->SetActive(true);
        _items.emplace_back(copy);
        if (Text *label = copy->GetComponentInChildren<Text>())
            label->SetText(_options[i]);
        if (Button *button = copy->GetComponentInChildren<Button>()) {
            int index = static_cast<int>(i);
            // The handler reaches the dropdown through a reference it checks on each click, not a
            // raw pointer.
            ObjectRef<Dropdown> self(this);
            // The copy's button owns the stream, so the subscription ends with the copy.
            button->OnClick().Subscribe([self, index] {
                if (Dropdown *dropdown = self.Get()) {
                    dropdown->SetValue(index);
                    dropdown->Hide();
                }
            });
        }
    }
    // Hidden last, so only the copies appear in the open list.
    original->SetActive(false);
}

void Dropdown::Hide() {
    if (!_isShown)
        return;
    // Cleared before anything is destroyed or deactivated, so a nested Hide call returns at once.
    _isShown = false;
    for (const ObjectRef<SceneObject> &ref : _items) {
        if (SceneObject *copy = ref.Get())
            Destroy(*copy);
    }
    _items.clear();
    if (SceneObject *list = listTemplate.Get())
        list->SetActive(false);
}

} // namespace engine
