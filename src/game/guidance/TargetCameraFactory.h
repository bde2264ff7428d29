#pragma once
// Placeholder: creates the camera target from its template. Its owner
// replaces it; until then (temporary) it makes a copy of the level's
// template, so the camera follows the leader.

#include "game/guidance/ITargetCameraFactory.h"
#include "game/guidance/TargetCameraView.h"

namespace game {

class TargetCameraFactory final : public ITargetCameraFactory {
public:
    explicit TargetCameraFactory(TargetCameraView::Factory *factory = nullptr) : _factory(factory) {}
    TargetCameraView *Create() override { return _factory != nullptr ? _factory->Create() : nullptr; }

private:
    TargetCameraView::Factory *_factory;
};

} // namespace game
