#pragma once
// The caption over an island: the enemy's level, the stars the battle has
// reached and the defeat countdown the battle flow starts. Off on the main
// level.

#include "game/screens/battle/UiLevelNumberView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/tween/Tween.h"

namespace game {

class IProgressBattleController;
class ISceneController;

class UiLevelNumberViewPresenter final : public UiPresenter<UiLevelNumberView> {
public:
    static constexpr const char *kEnemyLevelKey = "general_level_enemy";

    // The progress may be missing (tests, a level without a battle).
    UiLevelNumberViewPresenter(ISceneController &sceneController, IProgressBattleController *progress);

    void Initialize() override;
    void Dispose() override;

    // Counts `seconds` down on scaled time; the number text goes off at the end.
    void ShowDefeatTimer(float seconds);
    void HideDefeatTimer();

private:
    void WriteCaption();
    void StopPulse();

    ISceneController &_sceneController;
    IProgressBattleController *_progress;
    engine::Tween _count;
    engine::Tween _pulse;
};

} // namespace game
