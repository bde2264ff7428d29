#pragma once
// The card of the mission chain under the top bar: the running mission with
// its progress and a button to its marker, or the reward waiting to be
// collected, with the clips and effects that move between the two.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"

#include <string>

namespace engine {
class Animator;
class Button;
class Image;
class SceneObject;
class Slider;
class Text;
} // namespace engine

namespace game {

class UiCurrencyView;

// The running mission.
class UiMissionActiveView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Image> icon;
    engine::ObjectRef<engine::Slider> slider; // progress, 0 to 1
    engine::ObjectRef<engine::Text> textCaption;
    engine::ObjectRef<engine::Text> textProgress;
    engine::ObjectRef<engine::Button> buttonFlyToTarget;
};

// The reward of a finished mission.
class UiMissionDoneView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<UiCurrencyView> uiCurrencyView;
    engine::ObjectRef<engine::Button> buttonGetReward;
    CurrencyAmountPtr Reward; // set when the card shows
};

class UiMissionsView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<UiMissionActiveView> uiMissionActiveView;
    engine::ObjectRef<UiMissionDoneView> uiMissionDoneView;
    engine::ObjectRef<engine::SceneObject> fxDoneRoot;
    engine::ObjectRef<engine::SceneObject> fxRewardRoot;
    engine::ObjectRef<engine::SceneObject> hintRoot;
    engine::ObjectRef<engine::Animator> animator;
    std::string triggerIsActiveMissionArrive;
    std::string triggerIsActiveMissionNew;
    std::string triggerIsActiveMissionDone;
    std::string triggerIsDoneMissionRewardNew;
    std::string triggerIsDoneMissionRewardGet;
    float hintShowDelaySeconds = 60.0f;
    float hintShowDurationSeconds = 5.0f;
};

} // namespace game
