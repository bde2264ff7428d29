/*
 * Links building and collectable components to their entities: each Init adds a record carrying
 * the component's own pointer, through which systems reach it. Init dereferences Entity()
 * unchecked, so it must run through SetEntity with a live entity.
 */
#include "game/core/ecs/ObjectComponents.h"

#include "game/buildings/zones/TriggerZone.h"
#include "game/core/ecs/GameEntity.h"
#include "game/screens/common/UiWorldCanvasViews.h"
#include "game/ui_framework/ILocalizationSetter.h"

#include "engine/di/Scope.h"

namespace game {

TriggerZone *OcResourceExchanger::ActivateTriggerZone() const {
    return activateTriggerZone.Get();
}

void OcResourceExchanger::Init() {
    Entity()->AddResourceExchanger(this);
}

TriggerZone *OcResourcesDispose::ActivateUiTriggerZone() const {
    return activateUiTriggerZone.Get();
}

TriggerZone *OcResourcesDispose::DropTriggerZone() const {
    return dropTriggerZone.Get();
}

UiResourcesDisposeView *OcResourcesDispose::UiResourcesDisposeView() const {
    return uiResourcesDisposeView.Get();
}

void OcResourcesDispose::Construct(ILocalizationSetter *localizationSetter) {
    // The `game::` prefix is required: inside this class the plain name means the accessor method,
    // which hides the type.
    game::UiResourcesDisposeView *panel = uiResourcesDisposeView.Get();
    if (panel != nullptr && localizationSetter != nullptr)
        localizationSetter->InitLocalizable(panel);
}

void OcResourcesDispose::Inject(engine::Scope &container) {
    // Overridden here so that `*this` has the concrete type when passed to the container.
    container.Inject(*this);
}

void OcResourcesDispose::Init() {
    Entity()->AddResourcesDispose(this);
    // A disposal building without a panel still gets its record; only the hiding is skipped.
    if (game::UiResourcesDisposeView *panel = uiResourcesDisposeView.Get())
        panel->GameObject().SetActive(false);
}

void OcWeaponTarget::Init() {
    Entity()->AddWeaponTarget(this);
}
void InteractiveObjectExtendProcess::Init() {
    Entity()->AddInteractiveObjectExtendProcess(this);
}

} // namespace game
