#pragma once
// The chest reward popup as a chest spot sees it.

namespace game {

class RwChestPlacement;

class IUiChestRewardPresenter {
public:
    virtual ~IUiChestRewardPresenter() = default;

    // Offers the spot's current chest; the spot stays showing while it is open.
    virtual void Open(RwChestPlacement *spot) = 0;
    // Closes the popup; the open spot's time runs on.
    virtual void Close() = 0;
};

} // namespace game
