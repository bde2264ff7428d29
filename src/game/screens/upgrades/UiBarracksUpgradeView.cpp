/*
 * Registers the upgrade panel's components and their fields by name, and gives the grade item its
 * visual states. A grade item is drawn with three root objects and a fill icon; SetActive, SetNext
 * and SetOpened each set all four, so the picture does not depend on which of them ran before. The
 * other classes here do nothing beyond registration.
 */
#include "game/screens/upgrades/UiBarracksUpgradeView.h"

#include "game/screens/common/ButtonRewardSmart.h"
#include "game/screens/common/CollectionUiViews.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/common/UiHelper.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

// An unset reference is skipped, so an item without one of its roots still switches the others.
void Switch(const engine::ObjectRef<engine::SceneObject> &object, bool value) {
    if (engine::SceneObject *target = object.Get())
        target->SetActive(value);
}

} // namespace

void UiConditionBarracksView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiConditionBarracksView;
    registry.Type<U>("UiConditionBarracksView")
        .Field("textCaption", &U::textCaption)
        .Field("textLevelNumber", &U::textLevelNumber)
        .Field("rootIconLevelStar", &U::rootIconLevelStar);
}

void UiGradeItemView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiGradeItemView;
    // IsActive and IsNext are not registered; they start false and are set in code.
    registry.Type<U>("UiGradeItemView")
        .Base<UiView>()
        .Field("caption", &U::caption)
        .Field("icon", &U::icon)
        .Field("iconFill", &U::iconFill)
        .Field("stateActive", &U::stateActive)
        .Field("stateOpened", &U::stateOpened)
        .Field("stateNext", &U::stateNext)
        .Field("upgradeFrameTriggerName", &U::upgradeFrameTriggerName);
}

void UiGradeItemView::SetActive(bool playAnimation) {
    IsActive = true;
    // An active grade also shows stateOpened, so stateActive is drawn in addition to it, not
    // instead of it.
    Switch(stateActive, true);
    Switch(stateOpened, true);
    Switch(stateNext, false);
    // The fill is held as an Image, not a scene object, so Switch does not fit and its object is
    // reached through GameObject().
    if (engine::Image *fill = iconFill.Get())
        fill->GameObject().SetActive(false);
    // Played last, so the animators get their trigger once the roots are in their new state.
    if (playAnimation)
        PlayFrameAnimation();
}

void UiGradeItemView::SetNext() {
    IsNext = true;
    // This is the only state with the fill icon on; it goes with stateNext while the other two
    // roots are off.
    Switch(stateActive, false);
    Switch(stateOpened, false);
    Switch(stateNext, true);
    if (engine::Image *fill = iconFill.Get())
        fill->GameObject().SetActive(true);
}

void UiGradeItemView::SetOpened() {
    // The picture differs from SetActive's only in stateActive, which is off here, and no
    // animation is played.
    Switch(stateActive, false);
    Switch(stateOpened, true);
    Switch(stateNext, false);
    if (engine::Image *fill = iconFill.Get())
        fill->GameObject().SetActive(false);
}

void UiGradeItemView::PlayFrameAnimation() {
    // One trigger name goes to every animator found, so an animator has to have a trigger of that
    // name to react.
    for (engine::Animator *animator : GameObject().GetComponentsInChildren<engine::Animator>(true))
        animator->SetTrigger(upgradeFrameTriggerName);
}

void CollectionGradeItems::RegisterType(engine::TypeRegistry &registry) {
    // The fields come from the UiCollection base through AddFields, so this class names none
    // itself.
    auto type = registry.Type<CollectionGradeItems>("CollectionGradeItems");
    AddFields(type);
}

void UiBarracksUpgradeView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiBarracksUpgradeView;
    // Timings and trigger names are registered beside the object references, so starShowDuration,
    // with its default of 0.5, is reached by name just as a button is.
    registry.Type<U>("UiBarracksUpgradeView")
        .Base<UiViewCanvasGroup>()
        .Field("textCaption", &U::textCaption)
        .Field("buttonClose", &U::buttonClose)
        .Field("buttonCloseBack", &U::buttonCloseBack)
        .Field("buttonUpgrade", &U::buttonUpgrade)
        .Field("buttonUpgradeHugeNormal", &U::buttonUpgradeHugeNormal)
        .Field("buttonUpgradeHuge", &U::buttonUpgradeHuge)
        .Field("buttonUpgradeFree", &U::buttonUpgradeFree)
        .Field("buttonUpgradeTickets", &U::buttonUpgradeTickets)
        .Field("currencyView", &U::currencyView)
        .Field("currencyViewHuge", &U::currencyViewHuge)
        .Field("currencyViewHugeNormal", &U::currencyViewHugeNormal)
        .Field("frameUnits", &U::frameUnits)
        .Field("spawnPointSquad", &U::spawnPointSquad)
        .Field("starShowDuration", &U::starShowDuration)
        .Field("collectionStars", &U::collectionStars)
        .Field("maxRankRoot", &U::maxRankRoot)
        .Field("maxLvlRoot", &U::maxLvlRoot)
        .Field("uiConditionBarracksView", &U::uiConditionBarracksView)
        .Field("textSquadPower", &U::textSquadPower)
        .Field("animationTriggerCharacterUpgrade", &U::animationTriggerCharacterUpgrade)
        .Field("animationTriggerUpgradeFrame", &U::animationTriggerUpgradeFrame)
        .Field("delayShowAfterUpgradeActions", &U::delayShowAfterUpgradeActions)
        .Field("statsUiHelper", &U::statsUiHelper)
        .Field("statsAnimator", &U::statsAnimator)
        .Field("statsUpgradeTrigger", &U::statsUpgradeTrigger);
}

} // namespace game
