/*
 * Enters the camera components and the ease type in a type registry by calling each one's own
 * Register, so a type's fields are listed beside its class and only the calls are gathered here.
 */
#include "engine/camera/CameraTypes.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/FeedbackPlayer.h"
#include "engine/camera/ScreenFader.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/EaseTypes.h"

namespace engine {

void RegisterCameraTypes(TypeRegistry &registry) {
    RegisterEaseType(registry);
    Camera::Register(registry);
    VirtualCamera::Register(registry);
    CameraRig::Register(registry);
    ScreenFader::Register(registry);
    FeedbackPlayer::Register(registry);
}

} // namespace engine
