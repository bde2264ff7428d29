#pragma once
// The top bar's level badge over the experience bar, with a separate look
// at the maximum level, and what flying experience aims at and punches.

#include "game/screens/common/UiHelper.h"

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"
#include "engine/scene/Transform.h"

namespace engine {
class Image;
class Slider;
class Text;
} // namespace engine

namespace game {

class UiCastleProgressView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Transform> levelRoot; // below the maximum level
    engine::ObjectRef<engine::Slider> slider;       // experience, 0 to 1
    engine::ObjectRef<engine::Text> textProgress;
    engine::ObjectRef<engine::Text> textLevel;
    engine::ObjectRef<engine::Image> icon;
    // On the overlay canvas: its position is in screen pixels.
    engine::ObjectRef<engine::Transform> CollectPoint;
    // The part punched when experience arrives.
    engine::ObjectRef<engine::Transform> punchScaleTransform;
    UiHelper *punchScaleUiHelper = nullptr;
    engine::ObjectRef<engine::Transform> maxLevelRoot; // at the maximum level
    engine::ObjectRef<engine::Text> textMaxLevel;
};

} // namespace game
