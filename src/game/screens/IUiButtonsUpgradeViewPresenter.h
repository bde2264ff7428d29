#pragma once
// The upgrade panel of production buildings, as the upgrade zones drive it.

namespace game {

class GameEntity;

class IUiButtonsUpgradeViewPresenter {
public:
    virtual ~IUiButtonsUpgradeViewPresenter() = default;

    virtual void Open(GameEntity &entity, bool hasUpgradeBeforeOpen) = 0;
    virtual void Close() = 0;
};

} // namespace game
