#pragma once
// Gives the developer console's tab panels their services and starts them,
// in hierarchy order: the panels live in the console's template, so the
// scope does not make them.

#include "game/screens/console/IUiDebugConsoleTabs.h"

namespace engine {
class Scope;
}

namespace game {

class UiDebugConsoleTabs final : public IUiDebugConsoleTabs {
public:
    explicit UiDebugConsoleTabs(engine::Scope &scope) : _scope(scope) {}

    void StartTabs(UiDebugConsoleView &console) override;

private:
    engine::Scope &_scope;
};

} // namespace game
