#pragma once
// A building component that owns worker bots and announces each one it is
// given, so that the per-level setters of the same building can tune it.

#include "engine/reactive/Observable.h"
#include "engine/scene/ObjectRef.h"

#include <vector>

namespace game {

class CharacterView;

class IBotCreator {
public:
    virtual ~IBotCreator() = default;
    // The delivered bots, in delivery order; destroyed ones read as none.
    virtual const std::vector<engine::ObjectRef<CharacterView>> &GetBots() const = 0;
    // Each delivered bot, once its working data is set.
    virtual engine::Observable<CharacterView *> OnAddBot() const = 0;
};

} // namespace game
