/*
 * Links a building in the scene to its save entry and to the injector. GuidOf gives the key that
 * SavedBuilding looks up and InjectBuilding reports on failure; no state is kept between calls.
 */
#include "game/core/level/SceneInventory.h"

#include "game/buildings/components/BuildingView.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/LevelVo.h"
#include "game/core/scenes/IGameDataController.h"

#include "engine/di/Injectors.h"
#include "engine/kernel/Log.h"

namespace game::SceneInventory {

std::string GuidOf(const BuildingView &building) {
    // The view's own guid wins; the map's is read only when that is empty, and with neither the
    // result is empty.
    if (!building.guid.empty() || building.GameObject() == nullptr)
        return building.guid;
    return building.GameObject()->MapGuid().value_or(std::string());
}

const BuildingVo *SavedBuilding(const IGameDataController &gameDataController, const BuildingView &building) {
    const std::shared_ptr<GameDataVo> gameData = gameDataController.CurrentGameData();
    if (!gameData || !gameData->LevelVo || !gameData->LevelVo->BuildingVo)
        return nullptr;
    const auto *saved = gameData->LevelVo->BuildingVo->Find(GuidOf(building));
    // The pointer is borrowed from the save data and lasts only while that data is held elsewhere.
    return saved != nullptr ? saved->get() : nullptr;
}

void InjectBuilding(engine::Scope &diContainer, BuildingView &building, const char *owner) {
    const engine::InjectResult result = engine::Injectors::Shared().Inject<engine::Object>(diContainer, building);
    if (result == engine::InjectResult::Unknown)
        engine::Log::ErrorF(owner, "building {0} has no injector", GuidOf(building));
}

} // namespace game::SceneInventory
