#pragma once
// Aims the fly effects at the top bar's resource collect point.

#include "game/screens/hud/UiFxView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/scene/ObjectRef.h"

#include <functional>

namespace game {

class UiPlayerResourcesView;

class UiFxViewPresenter final : public UiPresenter<UiFxView> {
public:
    // Without the top bar the effects without a target of their own do nothing.
    explicit UiFxViewPresenter(UiPlayerResourcesView *playerResourcesView = nullptr);

    void ShowCollectSimpleAnimation(int amount, const engine::Sprite *icon, glm::vec3 position);
    void ShowCollectAdvanceAnimation(int amount, const engine::Sprite *icon, engine::Transform &rectSource);
    engine::Sequence ShowCollectAdvanceAnimation(int amount, const engine::Sprite *icon, engine::Transform &source,
                                                 engine::Transform &target, std::function<void()> complete);
    void ShowSpendingAnimation(int amount, const engine::Sprite *icon, glm::vec3 position);

private:
    engine::ObjectRef<engine::Transform> _coinsRectTransform;
};

} // namespace game
