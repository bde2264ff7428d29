#pragma once
// Destroys the entities flagged for removal, after the frame. It walks its
// own copy of the group (as handles), so destruction during the walk can
// neither invalidate it nor reach an entity that was reused meanwhile.

#include "engine/ecs/Entity.h"
#include "engine/ecs/Group.h"
#include "engine/ecs/Matcher.h"
#include "engine/ecs/Systems.h"

#include <vector>

namespace game {

template <class TContext, class TEntity> class DestroyedCleaner : public engine::ICleanupSystem {
public:
    DestroyedCleaner(TContext &context, const engine::Matcher &matcher) : _group(context.GetGroup(matcher)) {}

    void Cleanup() override {
        _group.GetEntities(_list);
        _handles.clear();
        for (TEntity *entity : _list)
            _handles.push_back(entity->Handle());
        for (const engine::EntityHandle &handle : _handles) {
            if (engine::Entity *entity = handle.Get())
                entity->Destroy();
        }
    }

private:
    engine::Group<TEntity> &_group;
    std::vector<TEntity *> _list;
    std::vector<engine::EntityHandle> _handles;
};

} // namespace game
