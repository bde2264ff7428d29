/*
 * Sorts the systems into a main and a fixed-step group and runs each from its own hook, with
 * cleanup of both in the late tick. The pause flag gates the three tick hooks, but not Initialize,
 * Dispose or Reset.
 */
#include "game/core/ecs/MainBootstrap.h"

#include "engine/kernel/Log.h"

#include <exception>
#include <stdexcept>

namespace game {

MainBootstrap::MainBootstrap(Contexts &contexts, std::vector<engine::ISystem *> systems,
                             std::vector<IResetable *> resetables)
    : _contexts(contexts), _resetables(std::move(resetables)) {
    for (engine::ISystem *system : systems) {
        if (system == nullptr)
            continue;
        // The cast tests the object's runtime type, since the list holds plain ISystem pointers.
        if (dynamic_cast<IFixedSystem *>(system) != nullptr)
            _featureFixedSystems.Add(*system);
        else
            _featureMain.Add(*system);
    }
}

void MainBootstrap::Initialize() {
    if (_isInitialized)
        throw std::logic_error("[MainBootstrap] Bootstrap already is initialized");
    _featureMain.Initialize();
    _featureFixedSystems.Initialize();
    // Set last, so if a system throws during initialization the bootstrap does not count as
    // initialized.
    _isInitialized = true;
}

void MainBootstrap::Tick() {
    if (_isPaused)
        return;
    _featureMain.Execute();
}

void MainBootstrap::FixedTick() {
    if (_isPaused)
        return;
    _featureFixedSystems.Execute();
}

void MainBootstrap::LateTick() {
    if (_isPaused)
        return;
    _featureMain.Cleanup();
    _featureFixedSystems.Cleanup();
}

void MainBootstrap::Dispose() {
    _featureMain.DeactivateReactiveSystems();
    _featureMain.ClearReactiveSystems();
    _contexts.Reset();
}

void MainBootstrap::Reset() {
    _isPaused = true;
    _featureMain.DeactivateReactiveSystems();
    _featureMain.ClearReactiveSystems();
    for (engine::IContext *context : _contexts.allContexts()) {
        // Caught per context, so one failing reset is logged and the remaining contexts are still
        // emptied.
        try {
            context->Reset();
        } catch (const std::exception &error) {
            engine::Log::Error("", error.what());
        }
    }
    for (IResetable *resetable : _resetables)
        resetable->Reset();
    _featureMain.ActivateReactiveSystems();
    // Cleared first, because Initialize throws while the flag is set.
    _isInitialized = false;
    Initialize();
    _isPaused = false;
}

} // namespace game
