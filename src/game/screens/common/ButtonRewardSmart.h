#pragma once
// A smart button whose action needs a rewarded ad ready for its placement;
// the publisher SDK is asked directly.

#include "game/screens/common/ButtonSmartBase.h"

#include "engine/reactive/Subscription.h"

#include <functional>
#include <string>

namespace engine {
class Transform;
}

namespace game {

class ButtonRewardSmart : public ButtonSmartBase {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    const std::string &AdPlacement() const { return _adPlacement; }
    void SetAdPlacement(std::string placement) { _adPlacement = std::move(placement); }

    bool CanActivate() override;
    // Sets the placement and runs `action` on every click the button may act
    // on now (a rewarded ad ready); none when the template lacks the button.
    engine::Subscription OnRewardClick(std::string placement, std::function<void()> action);
    // False, logged with the button's place in the hierarchy, until a screen
    // sets the placement.
    bool CheckAdditionalCondition() override;

    // " : parent : grandparent ..." up to the root; empty without a parent.
    static std::string GetPathInHierarchy(const engine::Transform &currentTransform);
    static bool IsRewardedAvailable(const std::string &place);

private:
    std::string _adPlacement;
};

} // namespace game
