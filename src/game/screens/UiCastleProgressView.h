#pragma once
// Placeholder: the top bar's level and experience bar, with what flying
// experience uses. The screens subsystem replaces it.

#include "game/screens/common/UiHelper.h"

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"
#include "engine/scene/Transform.h"

namespace game {

class UiCastleProgressView : public UiView {
public:
    // On the overlay canvas: its position is in screen pixels.
    engine::ObjectRef<engine::Transform> CollectPoint;
    // The part punched when experience arrives.
    engine::ObjectRef<engine::Transform> punchScaleTransform;
    UiHelper *punchScaleUiHelper = nullptr;
};

} // namespace game
