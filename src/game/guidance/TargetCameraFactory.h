#pragma once
// Makes the level's camera target from its template, which the prefab
// installer binds.

#include "game/guidance/ITargetCameraFactory.h"
#include "game/guidance/TargetCameraView.h"

namespace game {

class TargetCameraFactory final : public ITargetCameraFactory {
public:
    // Without a template factory (a reduced scope) nothing is made.
    explicit TargetCameraFactory(TargetCameraView::Factory *factory = nullptr) : _factory(factory) {}

    TargetCameraView *Create() override { return _factory != nullptr ? _factory->Create() : nullptr; }

private:
    TargetCameraView::Factory *_factory;
};

} // namespace game
