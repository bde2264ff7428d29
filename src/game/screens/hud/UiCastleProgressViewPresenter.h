#pragma once
// The top bar's player level and experience bar towards the next level,
// with the max-level look at `playerMaxLevel`. Off on travel levels.

#include "game/screens/hud/UiCastleProgressView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/tween/Tween.h"

#include <cstdint>

namespace game {

class GameConfig;
class IPlayerService;
class ISceneController;
struct OnXpUpdateData;

class UiCastleProgressViewPresenter final : public UiPresenter<UiCastleProgressView> {
public:
    UiCastleProgressViewPresenter(const GameConfig &gameConfig, ISceneController &sceneController,
                                  IPlayerService &playerService);

    void Initialize() override;

private:
    void SetLevel(int32_t playerLevel);
    void UpdateXp(const OnXpUpdateData &data);
    void LevelUp();

    const GameConfig &_gameConfig;
    ISceneController &_sceneController;
    IPlayerService &_playerService;
    engine::Tween _sliderTween;
};

} // namespace game
