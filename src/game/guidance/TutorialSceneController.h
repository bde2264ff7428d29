#pragma once
// Placeholder: the tutorial of a level scene. The tutorial's owner replaces it.

#include "engine/reactive/Observable.h"
#include "engine/reactive/Unit.h"
#include "engine/scene/Component.h"

namespace game {

class TutorialSceneController : public engine::Component {
public:
    virtual bool HasActiveStep() const { return false; }
    virtual engine::Observable<engine::Unit> OnInitComplete() const { return engine::Observable<engine::Unit>(); }
};

} // namespace game
