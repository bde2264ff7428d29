#pragma once
// Hides every open screen of the level but one, and shows them again.

namespace game {

class IUiPresenter;

class IWindowsController {
public:
    virtual ~IWindowsController() = default;

    // Hides every shown presenter except `excludeUiPresenter` (may be none)
    // and remembers them, adding to what earlier requests remembered.
    virtual void HideAll(IUiPresenter *excludeUiPresenter) = 0;
    // Shows every remembered presenter in the order hidden, then forgets them.
    virtual void RestoreHidden() = 0;
};

} // namespace game
