#pragma once
// A list of item views made from one template under a root: each new item
// is localised (when a setter was injected), activated, and wired to the
// click signal (when a bus was injected). Concrete collections derive from
// it, one per item type, and register their fields with `AddFields`.

#include "game/ui_framework/ILocalizationSetter.h"
#include "game/ui_framework/UiView.h"
#include "game/ui_framework/UiViewExtensions.h"

#include "engine/kernel/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace engine {
class SignalBus;
}

namespace game {

template <class T> class UiCollection : public engine::Component {
    static_assert(std::is_base_of_v<UiView, T>, "collection items are views");

public:
    // The collection's own fields, for the concrete type's registration.
    template <class Derived> static void AddFields(engine::TypeBuilder<Derived> &type) {
        type.Field("_collectionRoot", &UiCollection::_collectionRoot)
            .Field("_collectionPrefab", &UiCollection::_collectionPrefab);
    }

    // Injection: both may be missing where the container injects nothing.
    void Construct(ILocalizationSetter *localizationSetter, engine::SignalBus *signalBus) {
        _localizationSetter = localizationSetter;
        _signalBus = signalBus;
    }

    engine::Transform *CollectionRoot() const { return _collectionRoot.Get(); }
    T *GetCollectionPrefab() const { return _collectionPrefab.Get(); }
    // For tests and tools; in play the root and template come from content.
    void SetCollection(engine::Transform *root, T *prefab) {
        _collectionRoot = root;
        _collectionPrefab = prefab;
    }

    // A new active item at the end; nullptr, logged, when the template or
    // root is missing or the collection is in no scene.
    T *AddItem() {
        T *item = MakeItem();
        if (item == nullptr)
            return nullptr;
        if (_localizationSetter != nullptr)
            _localizationSetter->InitLocalizable(item);
        if (!item->GameObject().ActiveInHierarchy())
            item->GameObject().SetActive(true);
        if (_signalBus != nullptr)
            UiViewExtensions::AddSignalClick(*item, *_signalBus);
        _items.push_back(item);
        return item;
    }
    // Unregisters and destroys the item, listed or not.
    void RemoveItem(T *item) {
        if (item == nullptr)
            return;
        RemoveLocalize(item);
        _items.erase(std::remove(_items.begin(), _items.end(), item), _items.end());
        engine::Destroy(item->GameObject());
    }
    void RemoveLocalize(T *item) {
        if (_localizationSetter != nullptr)
            _localizationSetter->Remove(item);
    }
    void Clear() {
        for (T *item : _items) {
            RemoveLocalize(item);
            engine::Destroy(item->GameObject());
        }
        _items.clear();
    }

    const std::vector<T *> &GetItems() const { return _items; }
    int Count() const { return static_cast<int>(_items.size()); }

private:
    T *MakeItem() {
        T *prefab = _collectionPrefab.Get();
        engine::Transform *root = _collectionRoot.Get();
        engine::SceneManager *scenes = GameObject().Manager();
        if (prefab == nullptr || root == nullptr || scenes == nullptr) {
            engine::Log::Error("UiCollection", Name() + ": AddItem needs an item template, a root and a scene");
            return nullptr;
        }
        engine::SceneObject *copy = scenes->Instantiate(prefab->GameObject(), root);
        T *item = copy != nullptr ? copy->GetComponent<T>() : nullptr;
        if (item == nullptr && copy != nullptr)
            scenes->Destroy(*copy);
        return item;
    }

    ILocalizationSetter *_localizationSetter = nullptr;
    engine::SignalBus *_signalBus = nullptr;
    engine::ObjectRef<engine::Transform> _collectionRoot;
    engine::ObjectRef<T> _collectionPrefab;
    std::vector<T *> _items; // live items, in the order they were added
};

} // namespace game
