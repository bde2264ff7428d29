#pragma once
// The inventory of a loaded level scene, made once when the level scene
// starts and shared by every service that received it. Entries are weak:
// one destroyed since reads as none.

#include "engine/camera/VirtualCamera.h"
#include "engine/nav/NavSurface.h"
#include "engine/scene/ObjectRef.h"

#include <vector>

namespace game {

class BuildingView;
class CharacterView;
class CollectedResource;
class LevelSceneConfig;
class ProductionZone;
class RwChestPlacement;

struct SceneLoadedDto {
    std::vector<engine::ObjectRef<engine::NavSurface>> NavMeshSurfaces;
    std::vector<engine::ObjectRef<CharacterView>> Characters;
    std::vector<engine::ObjectRef<BuildingView>> Buildings;
    // Inactive ones included.
    std::vector<engine::ObjectRef<BuildingView>> BuildingsAll;
    std::vector<engine::ObjectRef<CollectedResource>> CollectedResources;
    std::vector<engine::ObjectRef<RwChestPlacement>> RwChestPlacements;
    std::vector<engine::ObjectRef<ProductionZone>> ProductionZones;
    // Sorted by object name.
    std::vector<engine::ObjectRef<engine::VirtualCamera>> VirtualCameras;
    game::LevelSceneConfig *LevelSceneConfig = nullptr;
};

} // namespace game
