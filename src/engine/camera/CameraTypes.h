#pragma once
// Registers the camera content types (Camera, RenderTexture, VirtualCamera,
// CameraRig, ScreenFader, FeedbackPlayer and their rows and enums) with a
// type registry; the composition root calls it once at start-up.

namespace engine {

class TypeRegistry;

void RegisterCameraTypes(TypeRegistry &registry);

} // namespace engine
