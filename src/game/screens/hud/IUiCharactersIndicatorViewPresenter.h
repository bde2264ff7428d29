#pragma once
// The indicator layer over the world as the leader's stack, the battle
// targets and the battle flow drive it: the stack-full marker, the
// buildings' health bars and the whole layer's visibility.

namespace engine {
class Transform;
}

namespace game {

class GameEntity;

class IUiCharactersIndicatorViewPresenter {
public:
    virtual ~IUiCharactersIndicatorViewPresenter() = default;

    // Adds the one marker, following `target`; nothing while a marker exists.
    virtual void ShowMaxStackIndicator(engine::Transform &target) = 0;
    virtual void HideMaxStackIndicator() = 0;
    // A building target's health bar, added once per building.
    virtual void AddBuildingIndicator(GameEntity &entity) = 0;
    virtual void RemoveBuildingIndicator(GameEntity &entity) = 0;
    // The whole layer off and on.
    virtual void Hide() = 0;
    virtual void Show() = 0;
};

} // namespace game
