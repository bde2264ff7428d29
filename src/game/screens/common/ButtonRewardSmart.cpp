/*
 * Lets a button act only while the ad SDK has a rewarded ad ready for its placement. A screen
 * passes placement and action to OnRewardClick; a click without an ad is left to the wait in
 * ButtonSmartBase, whose repeated click then reaches the same action.
 */
#include "game/screens/common/ButtonRewardSmart.h"

#include "engine/kernel/Log.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"

#include "sdk/vexolt/Vexolt.h"

namespace game {

void ButtonRewardSmart::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<ButtonRewardSmart>("ButtonRewardSmart").Base<ButtonSmartBase>();
}

engine::Subscription ButtonRewardSmart::OnRewardClick(std::string placement, std::function<void()> action) {
    // Set before the button check, so the placement is known even when no subscription can be
    // made.
    SetAdPlacement(std::move(placement));
    engine::Button *button = Button.Get();
    if (button == nullptr)
        return {};
    // The subscription may outlive this component, so the handler checks the reference before each
    // use.
    engine::ObjectRef<ButtonRewardSmart> self(*this);
    return button->OnClick().Subscribe([self, action = std::move(action)] {
        if (self && self->CanActivate())
            action();
    });
}

bool ButtonRewardSmart::CanActivate() {
    return sdk::Vexolt::isRewardedAvailable(_adPlacement);
}

// A false result keeps ButtonSmartBase from starting a wait for an unnamed placement.
bool ButtonRewardSmart::CheckAdditionalCondition() {
    if (!_adPlacement.empty())
        return true;
    engine::Log::Error("ButtonRewardSmart", "ButtonRewardSmart error : AdPlacement is not set path in hierarchy = " +
                                                GetPathInHierarchy(GetTransform()));
    return false;
}

std::string ButtonRewardSmart::GetPathInHierarchy(const engine::Transform &currentTransform) {
    std::string path;
    for (const engine::Transform *at = currentTransform.Parent(); at != nullptr; at = at->Parent())
        path += " : " + at->GameObject().Name();
    return path;
}

bool ButtonRewardSmart::IsRewardedAvailable(const std::string &place) {
    return sdk::Vexolt::isRewardedAvailable(place);
}

} // namespace game
