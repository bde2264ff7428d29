#pragma once
// The zone that opens the battle start panel (or its travel variant) while
// armed; a start from the panel disarms it for a while.

#include "game/buildings/zones/TriggerZone.h"
#include "game/core/scenes/SceneObjectInjected.h"

#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"
#include "engine/scene/ObjectRef.h"
#include "engine/tween/Tween.h"

#include <optional>

namespace engine {
class TypeRegistry;
}

namespace game {

class UiBattleActivateViewPresenter;

class StartBattleTriggerZone : public SceneObjectInjected {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    // Injection: the zone's activation opens the panel, its deactivation closes it.
    void Construct(UiBattleActivateViewPresenter *uiBattleActivateViewPresenter);

    // One value per battle or travel start.
    engine::Observable<engine::Unit> OnActivate() const { return _onActivate.AsObservable(); }
    bool IsZoneTravel() const { return isZoneTravel; }
    bool CanActivate() const { return _canActivate; }

    // Opens the panel while armed.
    void ActivateTriggerZone();
    // The panel's start: disarmed for repairTime seconds of game time.
    void Activate();
    void DeactivateTriggerZone();

    float repairTime = 3.0f;
    engine::ObjectRef<TriggerZone> triggerZone;
    bool isZoneTravel = false;

protected:
    void OnDestroy() override;

private:
    engine::Subject<engine::Unit> _onActivate;
    UiBattleActivateViewPresenter *_uiBattleActivateViewPresenter = nullptr;
    bool _canActivate = true;
    std::optional<engine::Tween> _repair;
};

} // namespace game
