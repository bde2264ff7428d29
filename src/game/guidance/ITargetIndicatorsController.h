#pragma once
// Placeholder: the maker of screen-edge target markers. Its owner replaces it.

namespace engine {
class Transform;
}

namespace game {

class TargetIndicatorUnlockView;

class ITargetIndicatorsController {
public:
    virtual ~ITargetIndicatorsController() = default;

    // A common-style marker pointing at the target; null when none could be made.
    virtual TargetIndicatorUnlockView *CreateIndicatorCommon(engine::Transform &target) {
        (void)target;
        return nullptr;
    }
};

} // namespace game
