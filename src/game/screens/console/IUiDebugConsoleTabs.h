#pragma once
// Gives the console's tab panels their services and starts them; the
// console runs it first thing in its own start-up.

namespace game {

class UiDebugConsoleView;

class IUiDebugConsoleTabs {
public:
    virtual ~IUiDebugConsoleTabs() = default;

    // Every panel under the console, in hierarchy order.
    virtual void StartTabs(UiDebugConsoleView &console) = 0;
};

} // namespace game
