#pragma once
// The battle start panel: the battle button of a battle zone, the travel
// button of a travel zone, and a close button nothing is wired to.

#include "game/ui_framework/UiViewCanvasGroup.h"

#include "engine/scene/ObjectRef.h"

namespace engine {
class Button;
}

namespace game {

class UiBattleActivateView : public UiViewCanvasGroup {
public:
    engine::ObjectRef<engine::Button> buttonBattleActivateBattle;
    engine::ObjectRef<engine::Button> buttonBattleActivateTravel;
    engine::ObjectRef<engine::Button> buttonClose; // left unconnected
};

} // namespace game
