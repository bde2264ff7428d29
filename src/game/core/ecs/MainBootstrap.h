#pragma once
// The runner of the entity world: it drives the level's entity systems from
// the container's hooks and empties the world when the level ends.

#include "engine/di/Hooks.h"
#include "engine/ecs/Systems.h"
#include "game/core/ecs/BootstrapInterfaces.h"
#include "game/core/ecs/Contexts.h"

#include <vector>

namespace game {

class MainBootstrap : public IBootstrap,
                      public engine::IInitializable,
                      public engine::ITickable,
                      public engine::IFixedTickable,
                      public engine::ILateTickable,
                      public engine::IDisposable {
public:
    // `systems`: every system of the level scope in registration order; the
    // physics-step ones go to "Fixed Systems", the rest to "Main Systems".
    MainBootstrap(Contexts &contexts, std::vector<engine::ISystem *> systems, std::vector<IResetable *> resetables);

    // Raises "[MainBootstrap] Bootstrap already is initialized" when called twice.
    void Initialize() override;
    // Nothing runs while paused.
    void Tick() override;
    void FixedTick() override;
    void LateTick() override;
    // Stops the reactive systems and empties the world.
    void Dispose() override;

    void Pause(bool paused) override { _isPaused = paused; }
    void Reset() override;

    bool IsInitialized() const { return _isInitialized; }
    bool IsPaused() const { return _isPaused; }
    const Feature &MainSystems() const { return _featureMain; }
    const Feature &FixedSystems() const { return _featureFixedSystems; }

private:
    Contexts &_contexts;
    Feature _featureMain{"Main Systems"};
    Feature _featureFixedSystems{"Fixed Systems"};
    std::vector<IResetable *> _resetables;
    bool _isInitialized = false;
    bool _isPaused = false;
};

} // namespace game
