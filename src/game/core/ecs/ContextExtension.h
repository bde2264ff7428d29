#pragma once
// Registers the removal of destroyed entities in a container.

#include "engine/di/Scope.h"
#include "engine/ecs/Matcher.h"
#include "engine/ecs/Systems.h"
#include "game/core/ecs/DestroyedCleaner.h"

namespace game {

class ContextExtension {
public:
    // A DestroyedCleaner of the two types, eager and single, reachable as its
    // interfaces and itself; `matcher` is given to the cleaner alone. The
    // context must be registered in the container as TContext.
    template <class TContext, class TEntity>
    static void BindDestroyedCleanup(engine::Scope &container, const engine::Matcher &matcher) {
        container.Bind<DestroyedCleaner<TContext, TEntity>>()
            .template As<engine::ICleanupSystem, engine::ISystem>()
            .AsSelf()
            .template WithDeps<TContext, engine::Matcher>()
            .WithArgs(matcher);
    }
};

} // namespace game
