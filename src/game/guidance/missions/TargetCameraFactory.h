#pragma once
// Creates the object the level camera follows from its template.

#include "game/guidance/missions/ITargetCameraFactory.h"
#include "game/guidance/missions/TargetCameraView.h"

namespace game {

class TargetCameraFactory final : public ITargetCameraFactory {
public:
    explicit TargetCameraFactory(TargetCameraView::Factory *factory = nullptr) : _factory(factory) {}
    // A new copy of the template; null without one.
    TargetCameraView *Create() override { return _factory != nullptr ? _factory->Create() : nullptr; }

private:
    TargetCameraView::Factory *_factory;
};

} // namespace game
