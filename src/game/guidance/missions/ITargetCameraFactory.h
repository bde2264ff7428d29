#pragma once
// Makes the level's camera target from its template.

namespace game {

class TargetCameraView;

class ITargetCameraFactory {
public:
    virtual ~ITargetCameraFactory() = default;
    virtual TargetCameraView *Create() = 0;
};

} // namespace game
