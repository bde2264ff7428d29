#pragma once
// Placeholder: the barracks upgrade panel, as the upgrade zones drive it. The screens
// subsystem fills it in.

namespace game {

class GameEntity;

class IUiBarracksUpgradeViewPresenter {
public:
    virtual ~IUiBarracksUpgradeViewPresenter() = default;

    virtual void Open(GameEntity &entity, bool hasUpgradeBefore) = 0;
    virtual void Close() = 0;
};

} // namespace game
