#include "engine/camera/CameraTypes.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/FeedbackPlayer.h"
#include "engine/camera/ScreenFader.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/Ease.h"

namespace engine {
namespace {

// Eases are shared with other modules; whoever registers first names them.
void RegisterEases(TypeRegistry &registry) {
    if (registry.FindEnum(typeid(Ease)) != nullptr)
        return;
    registry.Enum<Ease>("Ease", {
                                    {"Linear", Ease::Linear},           {"InSine", Ease::InSine},
                                    {"OutSine", Ease::OutSine},         {"InOutSine", Ease::InOutSine},
                                    {"InQuad", Ease::InQuad},           {"OutQuad", Ease::OutQuad},
                                    {"InOutQuad", Ease::InOutQuad},     {"InCubic", Ease::InCubic},
                                    {"OutCubic", Ease::OutCubic},       {"InOutCubic", Ease::InOutCubic},
                                    {"InQuart", Ease::InQuart},         {"OutQuart", Ease::OutQuart},
                                    {"InOutQuart", Ease::InOutQuart},   {"InQuint", Ease::InQuint},
                                    {"OutQuint", Ease::OutQuint},       {"InOutQuint", Ease::InOutQuint},
                                    {"InExpo", Ease::InExpo},           {"OutExpo", Ease::OutExpo},
                                    {"InOutExpo", Ease::InOutExpo},     {"InCirc", Ease::InCirc},
                                    {"OutCirc", Ease::OutCirc},         {"InOutCirc", Ease::InOutCirc},
                                    {"InBack", Ease::InBack},           {"OutBack", Ease::OutBack},
                                    {"InOutBack", Ease::InOutBack},     {"InElastic", Ease::InElastic},
                                    {"OutElastic", Ease::OutElastic},   {"InOutElastic", Ease::InOutElastic},
                                    {"InBounce", Ease::InBounce},       {"OutBounce", Ease::OutBounce},
                                    {"InOutBounce", Ease::InOutBounce},
                                });
}

} // namespace

void RegisterCameraTypes(TypeRegistry &registry) {
    RegisterEases(registry);
    Camera::Register(registry);
    VirtualCamera::Register(registry);
    CameraRig::Register(registry);
    ScreenFader::Register(registry);
    FeedbackPlayer::Register(registry);
}

} // namespace engine
