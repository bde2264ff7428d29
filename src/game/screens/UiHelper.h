#pragma once
// Placeholder: the effect objects of a top-bar view. The screens subsystem
// replaces it.

namespace game {

class UiHelper {
public:
    virtual ~UiHelper() = default;

    // Hides the effect objects, shows them again and hides them after their lifetime.
    virtual void DeactivateAndActivate() {}
};

} // namespace game
