/*
 * Opens and closes the battle panel as its trigger zone is activated and deactivated. Construct
 * wires the zone's streams to the two handlers. When the panel reports a start through Activate,
 * the zone is disarmed, a timer is set to arm it again, and the start is published to subscribers.
 * Arming only affects opening; closing works at any time.
 */
#include "game/buildings/zones/StartBattleTriggerZone.h"

#include "game/buildings/zones/TriggerZone.h"
#include "game/buildings/zones/ZoneSubscription.h"
#include "game/screens/battle/UiBattleActivateViewPresenter.h"

#include "engine/di/Injectors.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/TweenRunner.h"

namespace game {

void StartBattleTriggerZone::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<StartBattleTriggerZone>("StartBattleTriggerZone")
        .Field("repairTime", &StartBattleTriggerZone::repairTime)
        .Field("triggerZone", &StartBattleTriggerZone::triggerZone)
        .Field("isZoneTravel", &StartBattleTriggerZone::isZoneTravel);
    engine::Injectors::Shared().Register<StartBattleTriggerZone>();
}

void StartBattleTriggerZone::Construct(UiBattleActivateViewPresenter *uiBattleActivateViewPresenter) {
    _uiBattleActivateViewPresenter = uiBattleActivateViewPresenter;
    // Without a trigger zone nothing is subscribed, but the presenter is already stored, so direct
    // calls to the handlers still work.
    TriggerZone *zone = triggerZone.Get();
    if (zone == nullptr)
        return;
    SubscribeZone(zone->OnActivate(), *zone, *this,
                  [](StartBattleTriggerZone &self, engine::Collider *) { self.ActivateTriggerZone(); });
    SubscribeZone(zone->OnDeactivate(), *zone, *this,
                  [](StartBattleTriggerZone &self, engine::Collider *) { self.DeactivateTriggerZone(); });
}

void StartBattleTriggerZone::ActivateTriggerZone() {
    if (_canActivate && _uiBattleActivateViewPresenter != nullptr)
        _uiBattleActivateViewPresenter->Open(this, isZoneTravel);
}

void StartBattleTriggerZone::Activate() {
    _canActivate = false;
    // A second start replaces the running timer. With repairTime 3, starts at 0 s and 2 s arm the
    // zone at 5 s, not at 3 s.
    if (_repair)
        _repair->Kill();
    // The callback holds an ObjectRef instead of this, so it does nothing once the zone is gone.
    engine::ObjectRef<StartBattleTriggerZone> self(*this);
    _repair = engine::TweenRunner::Main().DelayedCall(repairTime, [self] {
        if (StartBattleTriggerZone *me = self.Get())
            me->_canActivate = true;
    });
    // Published last, so subscribers already see CanActivate() return false.
    _onActivate.OnNext(engine::Unit{});
}

void StartBattleTriggerZone::DeactivateTriggerZone() {
    if (_uiBattleActivateViewPresenter != nullptr)
        _uiBattleActivateViewPresenter->Close();
}

void StartBattleTriggerZone::OnDestroy() {
    if (_repair)
        _repair->Kill();
    SceneObjectInjected::OnDestroy();
}

} // namespace game
