#pragma once
// Gathers the entities that enter or leave some groups until it is cleared.
// It keeps handles, so an entity destroyed after it was gathered reads as
// none instead of answering for whatever reuses its object.

#include "engine/ecs/Group.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class TEntity> class Collector final : private IGroupObserver<TEntity> {
public:
    using Source = std::pair<std::shared_ptr<Group<TEntity>>, GroupEvent>;

    // Starts active, as a reactive system gathers from its construction.
    explicit Collector(std::vector<Source> sources) : _sources(std::move(sources)) { Activate(); }
    ~Collector() override { Deactivate(); }
    Collector(const Collector &) = delete;
    Collector &operator=(const Collector &) = delete;

    void Activate() {
        if (_isActive)
            return;
        for (auto &source : _sources)
            source.first->AddObserver(*this);
        _isActive = true;
    }
    // Stops gathering and forgets what was gathered.
    void Deactivate() {
        if (!_isActive)
            return;
        for (auto &source : _sources)
            source.first->RemoveObserver(*this);
        _isActive = false;
        ClearCollectedEntities();
    }
    bool IsActive() const { return _isActive; }

    // In gathering order, each entity once per life; stale ones read as none.
    const std::vector<EntityRef<TEntity>> &CollectedEntities() const { return _collected; }
    size_t Count() const { return _collected.size(); }
    void ClearCollectedEntities() { _collected.clear(); }

private:
    void OnEntityAdded(Group<TEntity> &group, TEntity &entity, int, IComponent *) override {
        if (Wants(group, GroupEvent::Added))
            Collect(entity);
    }
    void OnEntityRemoved(Group<TEntity> &group, TEntity &entity, int, IComponent *) override {
        if (Wants(group, GroupEvent::Removed))
            Collect(entity);
    }
    bool Wants(const Group<TEntity> &group, GroupEvent happened) const {
        for (const auto &source : _sources) {
            if (source.first.get() != &group)
                continue;
            if (source.second == happened || source.second == GroupEvent::AddedOrRemoved)
                return true;
        }
        return false;
    }
    void Collect(TEntity &entity) {
        EntityRef<TEntity> ref(&entity);
        auto same = [&](const EntityRef<TEntity> &other) { return other.Handle() == ref.Handle(); };
        if (std::find_if(_collected.begin(), _collected.end(), same) == _collected.end())
            _collected.push_back(ref);
    }

    std::vector<Source> _sources;
    std::vector<EntityRef<TEntity>> _collected;
    bool _isActive = false;
};

} // namespace engine
