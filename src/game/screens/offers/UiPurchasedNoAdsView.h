#pragma once
// The short "no more ads" banner played after the no-ads purchase.

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"

#include <string>

namespace engine {
class Animator;
}

namespace game {

class UiPurchasedNoAdsView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Animator> animator;
    std::string animationClipName; // the clip whose length the banner stays
};

} // namespace game
