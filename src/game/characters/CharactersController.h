#pragma once
// Placeholder: the character registry. Its owner replaces it. Until then it
// answers for the leader: the scene's character tagged "PlayerLeader"
// (temporary, with the leader stand-in).

#include "engine/di/Hooks.h"
#include "game/characters/ICharactersController.h"
#include "game/core/scenes/ISceneDataLoad.h"
#include "game/core/scenes/ISetLoadedData.h"

#include "engine/scene/ObjectRef.h"
#include "engine/scene/Transform.h"

#include <memory>

namespace engine {
class SceneManager;
}

namespace game {

struct SceneLoadedDto;
struct GameDataVo;

class CharactersController final : public ICharactersController,
                                   public ISceneDataLoad,
                                   public ISetLoadedData,
                                   public engine::IInitializable,
                                   public engine::IDisposable {
public:
    explicit CharactersController(engine::SceneManager *scenes = nullptr) : _scenes(scenes) {}

    CharacterView *PlayerMain() const override { return _leaderTransform ? _leader : nullptr; }
    engine::Transform *PlayerMainTransform() const override { return _leaderTransform.Get(); }
    void ReapplyMainPlayerNavmeshPosition() override {}
    void SpawnCharacterFromSaveData(CharacterView &) override {}
    // Finds the leader among the inventory's characters.
    void SetSceneData(SceneLoadedDto &sceneData) override;
    void SetLoadedData(const std::shared_ptr<GameDataVo> &, bool) override {}
    void Initialize() override {}
    void Dispose() override {}

private:
    engine::SceneManager *_scenes;
    CharacterView *_leader = nullptr; // valid while its transform is
    engine::ObjectRef<engine::Transform> _leaderTransform;
};

} // namespace game
