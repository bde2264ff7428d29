#pragma once
// Pre-made copies of one template, handed out first free in creation
// order. A copy is free while its own object is inactive and in use while
// it is active, so an owner frees one just by deactivating it. The pool
// grows by one copy whenever every copy is in use, and never shrinks.

#include "engine/kernel/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <vector>

namespace game {

template <class T> class TemplatePool {
    static_assert(std::is_base_of_v<engine::Component, T>, "a pool holds copies of a component's object");

public:
    // Deactivates the template and makes `capacity` inactive copies under `parent`.
    TemplatePool(T &itemTemplate, engine::Transform &parent, int capacity) : _template(itemTemplate), _parent(parent) {
        itemTemplate.GameObject().SetActive(false);
        _instantiatedTemplates.reserve(static_cast<size_t>(std::max(capacity, 0)));
        for (int i = 0; i < capacity; ++i) {
            T *copy = MakeCopy();
            if (copy == nullptr)
                break;
            copy->GameObject().SetActive(false);
            _instantiatedTemplates.push_back(copy);
        }
    }

    // The first free copy, activated; a new one when every copy is in use.
    T *GetFirstAvailable() {
        for (const engine::ObjectRef<T> &ref : _instantiatedTemplates) {
            T *copy = ref.Get();
            if (copy != nullptr && !copy->GameObject().ActiveSelf()) {
                copy->GameObject().SetActive(true);
                return copy;
            }
        }
        T *copy = MakeCopy();
        if (copy == nullptr)
            return nullptr;
        copy->GameObject().SetActive(true);
        _instantiatedTemplates.push_back(copy);
        return copy;
    }

    // Frees a copy of this pool; anything else is left alone.
    void Release(T *item) {
        if (item == nullptr)
            return;
        auto owned = std::find_if(_instantiatedTemplates.begin(), _instantiatedTemplates.end(),
                                  [item](const engine::ObjectRef<T> &ref) { return ref.Get() == item; });
        if (owned != _instantiatedTemplates.end())
            item->GameObject().SetActive(false);
    }
    void ReleaseAll() {
        for (const engine::ObjectRef<T> &ref : _instantiatedTemplates)
            if (T *copy = ref.Get())
                copy->GameObject().SetActive(false);
    }
    void SetAllToScaleOne() {
        for (const engine::ObjectRef<T> &ref : _instantiatedTemplates)
            if (T *copy = ref.Get())
                copy->GetTransform().SetLocalScale(glm::vec3(1.0f));
    }

    // The copies in use, in creation order, each flag read when it is reached.
    class ActiveTemplates {
    public:
        class iterator {
        public:
            using iterator_category = std::input_iterator_tag;
            using value_type = T *;
            using difference_type = std::ptrdiff_t;
            using pointer = T **;
            using reference = T *;

            iterator(const TemplatePool *pool, size_t index) : _pool(pool), _index(index) { Skip(); }
            T *operator*() const { return _pool->_instantiatedTemplates[_index].Get(); }
            iterator &operator++() {
                ++_index;
                Skip();
                return *this;
            }
            bool operator==(const iterator &other) const {
                if (AtEnd() || other.AtEnd())
                    return AtEnd() == other.AtEnd();
                return _index == other._index;
            }

        private:
            // The list may grow while it is walked, so its size is read each step.
            void Skip() {
                while (_index < _pool->_instantiatedTemplates.size() && !IsInUse(_index))
                    ++_index;
            }
            bool AtEnd() const { return _index >= _pool->_instantiatedTemplates.size(); }
            bool IsInUse(size_t index) const {
                T *copy = _pool->_instantiatedTemplates[index].Get();
                return copy != nullptr && copy->GameObject().ActiveSelf();
            }

            const TemplatePool *_pool;
            size_t _index;
        };

        explicit ActiveTemplates(const TemplatePool &pool) : _pool(pool) {}
        iterator begin() const { return iterator(&_pool, 0); }
        // An end that stays past the last copy however the list grows.
        iterator end() const { return iterator(&_pool, kEnd); }

    private:
        static constexpr size_t kEnd = static_cast<size_t>(-1);
        const TemplatePool &_pool;
    };
    ActiveTemplates GetActiveTemplates() const { return ActiveTemplates(*this); }

    size_t Size() const { return _instantiatedTemplates.size(); }

private:
    T *MakeCopy() {
        T *original = _template.Get();
        engine::Transform *parent = _parent.Get();
        engine::SceneManager *scenes = parent != nullptr ? parent->GameObject().Manager() : nullptr;
        if (original == nullptr || scenes == nullptr) {
            engine::Log::Error("TemplatePool", "no template, or its parent is in no scene");
            return nullptr;
        }
        engine::SceneObject *copy = scenes->Instantiate(original->GameObject(), parent);
        return copy != nullptr ? copy->GetComponent<T>() : nullptr;
    }

    engine::ObjectRef<T> _template;
    engine::ObjectRef<engine::Transform> _parent;
    std::vector<engine::ObjectRef<T>> _instantiatedTemplates; // every copy made, in creation order
};

} // namespace game
