#pragma once
// The upgrade panel of an advanced barracks: the squad shown on a plinth
// (drawn by a camera of its own layer), one star per rank, the squad's
// power, the condition that blocks the next level, and the paid, rewarded
// and ticket upgrade buttons.

#include "game/ui_framework/UiCollection.h"
#include "game/ui_framework/UiView.h"
#include "game/ui_framework/UiViewCanvasGroup.h"

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

#include <string>

namespace engine {
class Animator;
class Button;
class Image;
class SceneObject;
class Text;
class Transform;
class TypeRegistry;
} // namespace engine

namespace game {

class ButtonRewardSmart;
class CollectionUiViews;
class UiCurrencyView;
class UiHelper;

// What blocks the next level: a building and the level it must reach.
class UiConditionBarracksView : public engine::Component {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Text> textCaption;
    engine::ObjectRef<engine::Text> textLevelNumber;
    engine::ObjectRef<engine::SceneObject> rootIconLevelStar;
};

// One grade of a unit's upgrade track; no panel shows them yet.
class UiGradeItemView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Text> caption;
    engine::ObjectRef<engine::Image> icon;
    engine::ObjectRef<engine::Image> iconFill;
    engine::ObjectRef<engine::SceneObject> stateActive;
    engine::ObjectRef<engine::SceneObject> stateOpened;
    engine::ObjectRef<engine::SceneObject> stateNext;
    std::string upgradeFrameTriggerName;
    bool IsActive = false;
    bool IsNext = false;

    void SetActive(bool playAnimation);
    void SetNext();
    void SetOpened();
    // The frame trigger on every animator below the item.
    void PlayFrameAnimation();
};

class CollectionGradeItems : public UiCollection<UiGradeItemView> {
public:
    static void RegisterType(engine::TypeRegistry &registry);
};

class UiBarracksUpgradeView : public UiViewCanvasGroup {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Text> textCaption;
    engine::ObjectRef<engine::Button> buttonClose;
    engine::ObjectRef<engine::Button> buttonCloseBack;
    engine::ObjectRef<engine::Button> buttonUpgrade;
    engine::ObjectRef<engine::Button> buttonUpgradeHugeNormal;
    engine::ObjectRef<engine::Button> buttonUpgradeHuge;
    engine::ObjectRef<ButtonRewardSmart> buttonUpgradeFree;
    engine::ObjectRef<engine::Button> buttonUpgradeTickets;
    engine::ObjectRef<UiCurrencyView> currencyView;
    engine::ObjectRef<UiCurrencyView> currencyViewHuge;
    engine::ObjectRef<UiCurrencyView> currencyViewHugeNormal;
    engine::ObjectRef<engine::SceneObject> frameUnits; // with an animator
    engine::ObjectRef<engine::Transform> spawnPointSquad;
    float starShowDuration = 0.5f; // between two stars after an upgrade, unscaled
    engine::ObjectRef<CollectionUiViews> collectionStars;
    engine::ObjectRef<engine::SceneObject> maxRankRoot; // no price for the current level
    engine::ObjectRef<engine::SceneObject> maxLvlRoot;  // no upgrade possible
    engine::ObjectRef<UiConditionBarracksView> uiConditionBarracksView;
    engine::ObjectRef<engine::Text> textSquadPower;
    std::string animationTriggerCharacterUpgrade; // on every soldier after an upgrade; none when empty
    std::string animationTriggerUpgradeFrame;     // on each star as it is added
    float delayShowAfterUpgradeActions = 2.0f;
    engine::ObjectRef<UiHelper> statsUiHelper;
    engine::ObjectRef<engine::Animator> statsAnimator;
    std::string statsUpgradeTrigger = "upgrade";
};

} // namespace game
