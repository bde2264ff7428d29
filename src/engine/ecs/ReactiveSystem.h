#pragma once
// A system that runs over the entities its collector gathered since its last
// run, those that pass its filter, and then forgets them. A subclass that
// overrides Execute(entities) hides Execute(); `using ReactiveSystem::Execute;`
// brings it back for direct calls.

#include "engine/ecs/Collector.h"
#include "engine/ecs/Systems.h"

#include <memory>
#include <vector>

namespace engine {

template <class TEntity> class ReactiveSystem : public IReactiveSystem {
public:
    void Activate() override { _collector->Activate(); }
    // Stops gathering; what was gathered is forgotten.
    void Deactivate() override { _collector->Deactivate(); }
    void Clear() override { _collector->ClearCollectedEntities(); }

    void Execute() override {
        if (_collector->Count() == 0)
            return;
        for (const EntityRef<TEntity> &ref : _collector->CollectedEntities()) {
            TEntity *entity = ref.Get();
            if (entity != nullptr && Filter(*entity))
                _buffer.push_back(entity);
        }
        _collector->ClearCollectedEntities();
        if (_buffer.empty())
            return;
        // The buffer is cleared even when the run raises.
        struct ClearOnExit {
            std::vector<TEntity *> &buffer;
            ~ClearOnExit() { buffer.clear(); }
        } clear{_buffer};
        Execute(_buffer);
    }

    const Collector<TEntity> &GetCollector() const { return *_collector; }

protected:
    explicit ReactiveSystem(std::unique_ptr<Collector<TEntity>> collector) : _collector(std::move(collector)) {}

    virtual bool Filter(TEntity &entity) = 0;
    // The gathered entities that passed the filter, valid during the call.
    virtual void Execute(std::vector<TEntity *> &entities) = 0;

private:
    std::unique_ptr<Collector<TEntity>> _collector;
    std::vector<TEntity *> _buffer;
};

} // namespace engine
