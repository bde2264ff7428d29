/*
 * Tells the type registry about the views of the battle screens, so that each is known under a
 * string name together with its base type and its named member pointers. RegisterBattleScreenTypes
 * is the entry other code calls; it describes two views itself, leaves the result screens and the
 * ballista HUD to the two helpers in the unnamed namespace, and calls RegisterType on classes that
 * describe themselves. The functions keep no state of their own: whatever they add goes into the
 * registry passed in.
 */
#include "game/screens/battle/BattleScreenTypes.h"

#include "game/screens/UiBallistaButtonFancyView.h"
#include "game/screens/battle/UiBallistaView.h"
#include "game/screens/battle/UiBattleActivateView.h"
#include "game/screens/battle/UiBattleResultViews.h"
#include "game/screens/battle/UiLevelNumberView.h"
#include "game/screens/battle/UiSquadSelectView.h"
#include "game/screens/battle/UiVictoryView.h"
#include "game/screens/common/ButtonRewardSmart.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/common/UiStarsView.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

// Item first, then its collection, then the two views that name such a collection in a field.
// Victory and defeat are described separately even where their fields share a name, since each
// pointer belongs to its own class: buttonReward appears once as &V::buttonReward and once as
// &D::buttonReward.
void RegisterVictoryTypes(engine::TypeRegistry &registry) {
    registry.Type<UiResourceItem>("UiResourceItem").Base<UiView>().Field("currencyView", &UiResourceItem::currencyView);
    // The collection's fields come from its own AddFields, which takes the builder that Type
    // returns; hence a named local in place of a chain.
    auto collection = registry.Type<CollectionUiDefeatResourceItem>("CollectionUiDefeatResourceItem");
    CollectionUiDefeatResourceItem::AddFields(collection);
    using V = UiVictoryView;
    // The strings are written by hand beside the member pointers. The compiler checks the pointer
    // but not the string, so renaming a member leaves the old string in force, and a new member
    // stays out of this description until it gets a Field call.
    registry.Type<V>("UiVictoryView")
        .Base<UiViewCanvasGroup>()
        .Field("buttonClose", &V::buttonClose)
        .Field("buttonReward", &V::buttonReward)
        .Field("buttonTickets", &V::buttonTickets)
        .Field("collectionUiDefeatResourceItem", &V::collectionUiDefeatResourceItem)
        .Field("starsView", &V::starsView)
        .Field("progressBarXpRoot", &V::progressBarXpRoot)
        .Field("progressBarXpNextLevelRoot", &V::progressBarXpNextLevelRoot)
        .Field("progressBarMaxLevel", &V::progressBarMaxLevel)
        .Field("sliderXp", &V::sliderXp)
        .Field("sliderAddXp", &V::sliderAddXp)
        .Field("textProgressXp", &V::textProgressXp)
        .Field("textLevelXp", &V::textLevelXp)
        .Field("textNextLevelXp", &V::textNextLevelXp)
        .Field("textMaxLevelXp", &V::textMaxLevelXp)
        .Field("spawnResourcesDelay", &V::spawnResourcesDelay)
        .Field("spawnResourceItemDelay", &V::spawnResourceItemDelay)
        .Field("showButtonCloseDelay", &V::showButtonCloseDelay)
        .Field("showXpDelay", &V::showXpDelay)
        .Field("showSliderDelay", &V::showSliderDelay)
        .Field("sliderAnimationDuration", &V::sliderAnimationDuration);
    using D = UiDefeatView;
    registry.Type<D>("UiDefeatView")
        .Base<UiViewCanvasGroup>()
        .Field("buttonClose", &D::buttonClose)
        .Field("buttonReward", &D::buttonReward)
        .Field("collectionUiDefeatResourceItem", &D::collectionUiDefeatResourceItem)
        .Field("spawnResourcesDelay", &D::spawnResourcesDelay)
        .Field("spawnResourceItemDelay", &D::spawnResourceItemDelay);
}

void RegisterBallistaTypes(engine::TypeRegistry &registry) {
    // The trigger string is what UiBallistaViewPresenter::RemoveFromBulletStorage later passes to
    // the animator, so this entry ties the registered data to the firing animation.
    registry.Type<UiAmmoBombItem>("UiAmmoBombItem")
        .Base<UiView>()
        .Field("animator", &UiAmmoBombItem::animator)
        .Field("trigger", &UiAmmoBombItem::trigger)
        .Field("animationName", &UiAmmoBombItem::animationName);
    auto collection = registry.Type<CollectionAmmoBombItem>("CollectionAmmoBombItem");
    CollectionAmmoBombItem::AddFields(collection);
    using B = UiBallistaView;
    registry.Type<B>("UiBallistaView")
        .Base<UiView>()
        .Field("ammoRoot", &B::ammoRoot)
        .Field("collectionAmmoBombItem", &B::collectionAmmoBombItem)
        .Field("buttonAttack", &B::buttonAttack)
        .Field("buttonAttackUiView", &B::buttonAttackUiView)
        .Field("textButtonAttack", &B::textButtonAttack)
        .Field("colorTextInteractable", &B::colorTextInteractable);
}

} // namespace

// Nothing here finds types by itself: a view added to the battle screens needs a call in this
// function or in one of the helpers.
void RegisterBattleScreenTypes(engine::TypeRegistry &registry) {
    using A = UiBattleActivateView;
    registry.Type<A>("UiBattleActivateView")
        .Base<UiViewCanvasGroup>()
        .Field("buttonBattleActivateBattle", &A::buttonBattleActivateBattle)
        .Field("buttonBattleActivateTravel", &A::buttonBattleActivateTravel)
        .Field("buttonClose", &A::buttonClose);
    using L = UiLevelNumberView;
    registry.Type<L>("UiLevelNumberView")
        .Base<UiView>()
        .Field("textLevel", &L::textLevel)
        .Field("textDefeatTimer", &L::textDefeatTimer)
        .Field("defeatTimerRoot", &L::defeatTimerRoot)
        .Field("starsView", &L::starsView);
    RegisterVictoryTypes(registry);
    RegisterBallistaTypes(registry);
    UiBallistaButtonFancyView::RegisterType(registry);
    UiBattleResultLose::RegisterType(registry);
    UiBattleResultWin::RegisterType(registry);
    UiCharacterSelectItem::RegisterType(registry);
    CollectionCharacterSelectItem::RegisterType(registry);
    UiSquadSelectView::RegisterType(registry);
    // This UiSquadSelectView is looked up inside UiSuadSelectCharacter. The qualifier has to stay,
    // as without it the line would repeat the call above.
    UiSuadSelectCharacter::UiSquadSelectView::RegisterType(registry);
}

} // namespace game
