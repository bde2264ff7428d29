#pragma once
// The result screen of an island battle: the stars, the reward items, the
// experience bar in one of its three forms and the three ways out.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/ui_framework/UiCollection.h"
#include "game/ui_framework/UiView.h"
#include "game/ui_framework/UiViewCanvasGroup.h"

#include "engine/scene/ObjectRef.h"

namespace engine {
class Button;
class SceneObject;
class Slider;
class Text;
} // namespace engine

namespace game {

class ButtonRewardSmart;
class UiCurrencyView;
class UiStarsView;

// One reward tile: an icon and an amount.
class UiResourceItem : public UiView {
public:
    engine::ObjectRef<UiCurrencyView> currencyView; // its icon and amount text
    CurrencyAmountPtr currencyAmount;               // not authored
};

class CollectionUiDefeatResourceItem : public UiCollection<UiResourceItem> {};

class UiVictoryView : public UiViewCanvasGroup {
public:
    engine::ObjectRef<engine::Button> buttonClose;
    engine::ObjectRef<ButtonRewardSmart> buttonReward;
    engine::ObjectRef<engine::Button> buttonTickets;
    engine::ObjectRef<CollectionUiDefeatResourceItem> collectionUiDefeatResourceItem;
    engine::ObjectRef<UiStarsView> starsView;
    // The three forms of the experience bar: gaining, completing the level, at the top.
    engine::ObjectRef<engine::SceneObject> progressBarXpRoot;
    engine::ObjectRef<engine::SceneObject> progressBarXpNextLevelRoot;
    engine::ObjectRef<engine::SceneObject> progressBarMaxLevel;
    engine::ObjectRef<engine::Slider> sliderXp;
    engine::ObjectRef<engine::Slider> sliderAddXp;
    engine::ObjectRef<engine::Text> textProgressXp;
    engine::ObjectRef<engine::Text> textLevelXp;
    engine::ObjectRef<engine::Text> textNextLevelXp;
    engine::ObjectRef<engine::Text> textMaxLevelXp;
    // Seconds, unscaled.
    float spawnResourcesDelay = 0.5f;
    float spawnResourceItemDelay = 0.2f;
    float showButtonCloseDelay = 2.0f;
    float showXpDelay = 0.5f;
    float showSliderDelay = 1.2f;
    float sliderAnimationDuration = 1.0f;
};

// An older form of the result screen that no presenter drives.
class UiDefeatView : public UiViewCanvasGroup {
public:
    engine::ObjectRef<engine::Button> buttonClose;
    engine::ObjectRef<ButtonRewardSmart> buttonReward;
    engine::ObjectRef<CollectionUiDefeatResourceItem> collectionUiDefeatResourceItem;
    float spawnResourcesDelay = 0.5f;
    float spawnResourceItemDelay = 0.2f;
};

} // namespace game
