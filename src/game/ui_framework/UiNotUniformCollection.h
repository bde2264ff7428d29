#pragma once
// Item views made from different templates under one root; no
// localisation and no click wiring.

#include "game/ui_framework/UiView.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace game {

class UiNotUniformCollection : public engine::Component {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    void SetCollectionRoot(engine::Transform *root) { _collectionRoot = root; }

    // A new copy of `itemTemplate` under the root, active; nullptr, logged,
    // when the root is missing or the collection is in no scene.
    template <class T> T *AddItem(const T &itemTemplate) {
        static_assert(std::is_base_of_v<UiView, T>, "collection items are views");
        engine::Transform *root = _collectionRoot.Get();
        engine::SceneManager *scenes = GameObject().Manager();
        if (root == nullptr || scenes == nullptr) {
            engine::Log::Error("UiNotUniformCollection", Name() + ": AddItem needs a root and a scene");
            return nullptr;
        }
        engine::SceneObject *copy = scenes->Instantiate(itemTemplate.GameObject(), root);
        T *item = copy != nullptr ? copy->GetComponent<T>() : nullptr;
        if (item == nullptr) {
            if (copy != nullptr)
                scenes->Destroy(*copy);
            return nullptr;
        }
        if (!copy->ActiveInHierarchy())
            copy->SetActive(true);
        _items.push_back(item);
        return item;
    }
    template <class T> void RemoveItem(T *item) {
        if (item == nullptr)
            return;
        _items.erase(std::remove(_items.begin(), _items.end(), static_cast<UiView *>(item)), _items.end());
        engine::Destroy(item->GameObject());
    }
    void Clear();

    const std::vector<UiView *> &GetItems() const { return _items; }
    int Count() const { return static_cast<int>(_items.size()); }

private:
    engine::ObjectRef<engine::Transform> _collectionRoot;
    std::vector<UiView *> _items;
};

} // namespace game
