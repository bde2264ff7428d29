#pragma once
// Placeholder: the no-ads button of the top bar with its discount timer and
// sale mark. The screens subsystem replaces it.

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace game {

class UiSettingsNoAds : public UiView {
public:
    engine::ObjectRef<engine::SceneObject> rootTimer;
    engine::ObjectRef<engine::SceneObject> rootSaleMark;
    engine::ObjectRef<engine::Text> textDiscountCountdown;

    virtual void ShowTimerAndSaleMarkWithAnimation(bool value) { (void)value; }
};

} // namespace game
