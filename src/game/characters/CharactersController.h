#pragma once
// Placeholder: the character registry. Its owner replaces it.

#include "engine/di/Hooks.h"
#include "game/characters/ICharactersController.h"
#include "game/core/scenes/ISceneDataLoad.h"
#include "game/core/scenes/ISetLoadedData.h"

#include <memory>

namespace game {

struct SceneLoadedDto;
struct GameDataVo;

class CharactersController final : public ICharactersController,
                                   public ISceneDataLoad,
                                   public ISetLoadedData,
                                   public engine::IInitializable,
                                   public engine::IDisposable {
public:
    CharacterView *PlayerMain() const override { return nullptr; }
    engine::Transform *PlayerMainTransform() const override { return nullptr; }
    void ReapplyMainPlayerNavmeshPosition() override {}
    void SpawnCharacterFromSaveData(CharacterView &) override {}
    void SetSceneData(SceneLoadedDto &) override {}
    void SetLoadedData(const std::shared_ptr<GameDataVo> &, bool) override {}
    void Initialize() override {}
    void Dispose() override {}
};

} // namespace game
