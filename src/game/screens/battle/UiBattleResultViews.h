#pragma once
// The two battle popups: the defeat card with its health-restore offer and
// the victory card.

#include "game/ui_framework/UiViewCanvasGroup.h"

#include "engine/scene/ObjectRef.h"

namespace engine {
class Button;
class TypeRegistry;
} // namespace engine

namespace game {

class UiBattleResultLose : public UiViewCanvasGroup {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Button> buttonClose;
    engine::ObjectRef<engine::Button> buttonNoThanks;
    engine::ObjectRef<engine::Button> buttonRestoreHp;
};

class UiBattleResultWin : public UiViewCanvasGroup {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Button> buttonClose; // not connected
};

} // namespace game
