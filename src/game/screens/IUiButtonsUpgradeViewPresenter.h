#pragma once
// Placeholder: the upgrade panel of production buildings, as the upgrade zones drive it. The screens
// subsystem fills it in.

namespace game {

class GameEntity;

class IUiButtonsUpgradeViewPresenter {
public:
    virtual ~IUiButtonsUpgradeViewPresenter() = default;

    virtual void Open(GameEntity &entity, bool hasUpgradeBefore) = 0;
    virtual void Close() = 0;
};

} // namespace game
