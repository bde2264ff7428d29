#pragma once
// A choice of one text option. The caption shows the chosen option; a click
// opens the list: the template (kept inactive) is shown and filled with one
// copy of its item per option, labelled by the copy's text; clicking an
// item chooses it and closes the list. Listeners hear every change of value.

#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneEvent.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    using ListenerId = SceneEvent<int>::Id;

    static void RegisterFields(TypeRegistry &registry);

    ObjectRef<Text> captionText;
    ObjectRef<SceneObject> listTemplate; // the list's root, inactive while closed
    ObjectRef<SceneObject> item;         // under the template: a button with a text below it

    const std::vector<std::string> &Options() const { return _options; }
    void ClearOptions();
    void AddOptions(const std::vector<std::string> &options);
    int Value() const { return _value; }
    // Clamped to the options (0 when there are none); listeners hear a change.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    void RefreshShownValue();

    bool IsShown() const { return _isShown; }
    void Show();
    void Hide();

    ListenerId AddListener(std::function<void(int)> listener) { return _valueChanged.Subscribe(std::move(listener)); }
    void RemoveAllListeners() { _valueChanged.Clear(); }

    void OnPointerClick(const PointerEventData &data) override;

protected:
    void OnEnable() override { RefreshShownValue(); }
    void OnDisable() override { Hide(); }

private:
    void Set(int value, bool notify);

    std::vector<std::string> _options;
    int _value = 0;
    bool _isShown = false;
    std::vector<ObjectRef<SceneObject>> _items; // copies made by Show
    SceneEvent<int> _valueChanged;
};

} // namespace engine
