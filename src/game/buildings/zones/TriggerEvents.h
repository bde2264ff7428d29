#pragma once
// Relays the trigger contacts of the colliders on its object as streams, so
// that a component elsewhere (a zone over a child's box) can listen to them.

#include "engine/physics/ITriggerReceiver.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/Component.h"

namespace engine {
class Collider;
}

namespace game {

class TriggerEvents final : public engine::Component, public engine::ITriggerReceiver {
public:
    // The relay on the object, added when it has none.
    static TriggerEvents &On(engine::SceneObject &object);

    TriggerEvents() { SetWantsUpdates(false); } // contacts only

    engine::Observable<engine::Collider *> OnEnter() const { return _onEnter.AsObservable(); }
    engine::Observable<engine::Collider *> OnExit() const { return _onExit.AsObservable(); }

    void OnTriggerEnter(engine::Collider &other) override { _onEnter.OnNext(&other); }
    void OnTriggerExit(engine::Collider &other) override { _onExit.OnNext(&other); }

private:
    engine::Subject<engine::Collider *> _onEnter;
    engine::Subject<engine::Collider *> _onExit;
};

} // namespace game
