#pragma once
// Opens the developer console on three touches begun in one frame (or F12
// on a desktop) and shows one tab's panel at a time.

#include "game/screens/console/UiDebugConsoleView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/di/Hooks.h"
#include "engine/kernel/Lifetime.h"

#include <vector>

namespace engine {
class IInput;
}

namespace game {

class IUiDebugConsoleTabs;
class ToggleState;

class UiDebugConsoleViewPresenter final : public UiPresenter<UiDebugConsoleView>, public engine::ILateTickable {
public:
    // `tabs` may be missing: then the panels are left as they are.
    UiDebugConsoleViewPresenter(engine::IInput &input, IUiDebugConsoleTabs *tabs);

    void Initialize() override;
    void LateTick() override;
    void Dispose() override;

    // Hides every tab's panel but the given one's.
    void Select(ToggleState &toggleState);
    void CheckInput();

    const std::vector<engine::ObjectRef<ToggleState>> &ToggleStates() const { return _toggleStates; }

private:
    engine::IInput &_input;
    IUiDebugConsoleTabs *_tabs;
    std::vector<engine::ObjectRef<ToggleState>> _toggleStates;
    engine::ObjectRef<ToggleState> _lastToggleState;
    bool _wasF12Held = false;
    engine::Lifetime _lifetime;
};

} // namespace game
