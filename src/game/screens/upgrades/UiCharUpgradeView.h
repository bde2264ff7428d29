#pragma once
// The leader's upgrade panel: one row per stat with its level, the value now
// and after the next step and that step's price, and extra gold for a
// rewarded advertisement or a ticket.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/ui_framework/UiCollection.h"
#include "game/ui_framework/UiView.h"
#include "game/ui_framework/UiViewCanvasGroup.h"

#include "engine/scene/ObjectRef.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
class TypeRegistry;
} // namespace engine

namespace game {

class ButtonRewardSmart;
class CharacterView;
class UiCurrencyView;
class UpgradeSequence;

class UiCharUpgradeItemView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Image> icon;
    engine::ObjectRef<engine::Text> textCaption;
    engine::ObjectRef<engine::Text> textLevelNumber;
    engine::ObjectRef<engine::Text> textStatOld;
    engine::ObjectRef<engine::Text> textStatNew;
    engine::ObjectRef<engine::Button> buttonUpgrade;
    engine::ObjectRef<UiCurrencyView> currencyView; // the next step's price
    engine::ObjectRef<engine::SceneObject> statsRoot;
    engine::ObjectRef<engine::SceneObject> maxLevel;

    // Set by the presenter.
    const UpgradeSequence *upgradeSequence = nullptr;
    engine::ObjectRef<CharacterView> characterView;
    CurrencyAmountPtr price; // the next step's, kept for the upgrade
};

class CollectionCharUpgradeItem : public UiCollection<UiCharUpgradeItemView> {
public:
    static void RegisterType(engine::TypeRegistry &registry);
};

class UiCharUpgradeView : public UiViewCanvasGroup {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Button> buttonClose;
    engine::ObjectRef<engine::Button> buttonCloseBack;
    engine::ObjectRef<ButtonRewardSmart> buttonReward;
    engine::ObjectRef<engine::Button> buttonTickets;
    engine::ObjectRef<UiCurrencyView> currencyView;
    engine::ObjectRef<UiCurrencyView> currencyViewTickets;
    engine::ObjectRef<CollectionCharUpgradeItem> collectionCharUpgradeItem;
};

} // namespace game
