#pragma once
// A world of entities with a fixed number of component indices. The context
// owns its entities and their records: destroyed entities and removed
// records rest in pools and are handed out again, so a warm context
// allocates nothing for add, remove, create and destroy.

#include "engine/ecs/Collector.h"
#include "engine/ecs/ContextInfo.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/Group.h"
#include "engine/ecs/Matcher.h"

#include <exception>
#include <memory>
#include <vector>

namespace engine {

// What every context offers without its entity type.
class IContext {
public:
    virtual ~IContext() = default;
    virtual const ContextInfo &Info() const = 0;
    virtual int TotalComponents() const = 0;
    virtual size_t Count() const = 0;
    // The creation index the next entity gets.
    virtual int CreationIndex() const = 0;
    // Destroys every entity (their listeners hear it); if a listener raises,
    // the rest are still destroyed and the first error is raised at the end.
    virtual void DestroyAllEntities() = 0;
    virtual void ResetCreationIndex() = 0;
    // DestroyAllEntities, then ResetCreationIndex, even if the first raises.
    virtual void Reset() = 0;
};

template <class TEntity> class Context : public IContext, private detail::IEntityOwner {
public:
    Context(int totalComponents, int startCreationIndex, ContextInfo info)
        : _totalComponents(totalComponents), _startCreationIndex(startCreationIndex),
          _creationIndex(startCreationIndex), _info(std::move(info)) {
        _pools.resting.resize(static_cast<size_t>(totalComponents));
        _groupsForIndex.resize(static_cast<size_t>(totalComponents));
    }
    // Destroys the remaining entities first, so their listeners (linked
    // views) let go of them before the entities are freed.
    ~Context() override {
        try {
            DestroyAllEntities();
        } catch (...) {
            // A listener's error cannot leave a destructor; the entities are gone regardless.
        }
    }
    Context(const Context &) = delete;
    Context &operator=(const Context &) = delete;

    const ContextInfo &Info() const override { return _info; }
    int TotalComponents() const override { return _totalComponents; }
    size_t Count() const override { return _live.size(); }
    int CreationIndex() const override { return _creationIndex; }

    // A new entity: a destroyed one reused, or a new object.
    TEntity *CreateEntity() {
        TEntity *entity;
        if (!_reusable.empty()) {
            entity = _reusable.back();
            _reusable.pop_back();
        } else {
            auto made = std::make_unique<TEntity>();
            entity = made.get();
            entity->Setup(*this, _pools, _totalComponents, static_cast<uint32_t>(_owned.size()), &_info.componentNames);
            _owned.push_back(std::move(made));
        }
        entity->Reactivate(_creationIndex++);
        if (entity->Slot() >= _livePositions.size())
            _livePositions.resize(entity->Slot() + 1u, -1);
        _livePositions[entity->Slot()] = static_cast<int32_t>(_live.size());
        _live.push_back(entity);
        return entity;
    }

    bool HasEntity(const TEntity &entity) const {
        uint32_t slot = entity.Slot();
        return slot < _livePositions.size() && _livePositions[slot] >= 0 &&
               _live[static_cast<size_t>(_livePositions[slot])] == &entity;
    }
    // Copies the live entities into `buffer`, which is cleared first.
    void GetEntities(std::vector<TEntity *> &buffer) const { buffer.assign(_live.begin(), _live.end()); }

    void DestroyAllEntities() override {
        std::exception_ptr failure;
        std::vector<TEntity *> doomed(_live.begin(), _live.end());
        for (TEntity *entity : doomed) {
            if (!entity->IsEnabled())
                continue; // a listener destroyed it already
            try {
                entity->Destroy();
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
            }
        }
        if (failure)
            std::rethrow_exception(failure);
    }
    void ResetCreationIndex() override { _creationIndex = _startCreationIndex; }
    void Reset() override {
        std::exception_ptr failure;
        try {
            DestroyAllEntities();
        } catch (...) {
            failure = std::current_exception();
        }
        ResetCreationIndex();
        if (failure)
            std::rethrow_exception(failure);
    }

    // The group of `matcher`, made on first request and filled with the
    // entities that match; later requests for an equal matcher get the same.
    Group<TEntity> &GetGroup(const Matcher &matcher) { return *GetSharedGroup(matcher); }
    std::shared_ptr<Group<TEntity>> GetSharedGroup(const Matcher &matcher) {
        for (auto &group : _groups) {
            if (group->GetMatcher() == matcher)
                return group;
        }
        auto group = std::make_shared<Group<TEntity>>(matcher);
        for (TEntity *entity : _live)
            group->HandleEntitySilently(*entity);
        _groups.push_back(group);
        for (int index : matcher.Indices()) {
            if (index >= 0 && index < _totalComponents)
                _groupsForIndex[static_cast<size_t>(index)].push_back(group.get());
        }
        return group;
    }

    // A collector over one or more triggers.
    std::unique_ptr<Collector<TEntity>> CreateCollector(std::initializer_list<TriggerOnEvent> triggers) {
        std::vector<typename Collector<TEntity>::Source> sources;
        for (const TriggerOnEvent &trigger : triggers)
            sources.emplace_back(GetSharedGroup(trigger.matcher), trigger.event);
        return std::make_unique<Collector<TEntity>>(std::move(sources));
    }

    // The resting records of `index`.
    std::vector<IComponent *> &ComponentPool(int index) { return _pools.resting.at(static_cast<size_t>(index)); }

private:
    void OnComponentAdded(Entity &entity, int index, IComponent *component) override {
        for (Group<TEntity> *group : _groupsForIndex[static_cast<size_t>(index)]) {
            group->HandleEntity(static_cast<TEntity &>(entity), index, component);
        }
    }
    void OnComponentRemoved(Entity &entity, int index, IComponent *previous) override {
        for (Group<TEntity> *group : _groupsForIndex[static_cast<size_t>(index)]) {
            group->HandleEntity(static_cast<TEntity &>(entity), index, previous);
        }
    }
    void OnComponentReplaced(Entity &entity, int index, IComponent *previous, IComponent *next) override {
        for (Group<TEntity> *group : _groupsForIndex[static_cast<size_t>(index)]) {
            group->UpdateEntity(static_cast<TEntity &>(entity), index, previous, next);
        }
    }
    void OnEntityDestroyed(Entity &base) override {
        auto &entity = static_cast<TEntity &>(base);
        entity.RemoveAllComponents();
        // A matcher with only none-of parts still holds a bare entity.
        for (auto &group : _groups)
            group->RemoveSilently(entity);
        uint32_t slot = entity.Slot();
        auto at = static_cast<size_t>(_livePositions[slot]);
        TEntity *last = _live.back();
        _live[at] = last;
        _livePositions[last->Slot()] = static_cast<int32_t>(at);
        _live.pop_back();
        _livePositions[slot] = -1;
        entity.Release();
        _reusable.push_back(&entity);
    }

    int _totalComponents;
    int _startCreationIndex;
    int _creationIndex;
    ContextInfo _info;
    detail::RecordPools _pools;
    std::vector<std::unique_ptr<TEntity>> _owned;
    std::vector<TEntity *> _live;
    std::vector<int32_t> _livePositions; // by slot; -1 when not live
    std::vector<TEntity *> _reusable;
    std::vector<std::shared_ptr<Group<TEntity>>> _groups;
    std::vector<std::vector<Group<TEntity> *>> _groupsForIndex;
};

} // namespace engine
