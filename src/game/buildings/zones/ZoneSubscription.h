#pragma once
// A scene component's reaction to one of its zone's streams: it ends with the
// zone or with the component, whichever goes first, and never reaches a
// component that is gone.

#include "engine/reactive/Observable.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

namespace game {

template <class Self, class Value, class Reaction>
void SubscribeZone(const engine::Observable<Value> &stream, const engine::Component &zone, Self &self,
                   Reaction reaction) {
    engine::ObjectRef<Self> weak(self);
    stream
        .Subscribe([weak, reaction](const Value &value) {
            if (Self *alive = weak.Get())
                reaction(*alive, value);
        })
        .AddTo(zone.Lifetime())
        .AddTo(self.Lifetime());
}

} // namespace game
