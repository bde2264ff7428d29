#pragma once
// The chest reward popup: a caption, the chest, the reward and the way to
// take it, a rewarded ad or a ticket.

#include "game/ui_framework/UiViewCanvasGroup.h"

#include "engine/scene/ObjectRef.h"

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace game {

class ButtonRewardSmart;
class UiCurrencyView;

class UiChestReward : public UiViewCanvasGroup {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Text> caption;
    engine::ObjectRef<engine::Button> buttonClose;
    engine::ObjectRef<engine::Button> buttonCloseBack; // the background
    engine::ObjectRef<ButtonRewardSmart> buttonReward;
    engine::ObjectRef<engine::Button> buttonTickets;
    engine::ObjectRef<engine::Image> icon;
    engine::ObjectRef<UiCurrencyView> uiCurrencyView;
};

} // namespace game
