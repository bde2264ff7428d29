/*
 * Registers the window type and its references, and builds windows from a template.
 * Factory::Create returns nullptr on failure, so its caller must check the result before filling
 * the window.
 */
#include "game/core/services/UiNotificationOk.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

void UiNotificationOk::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiNotificationOk>("UiNotificationOk")
        .Base<UiViewCanvasGroup>()
        .Field("textDescription", &UiNotificationOk::textDescription)
        .Field("buttonOk", &UiNotificationOk::buttonOk)
        .Field("buttonCloseBg", &UiNotificationOk::buttonCloseBg);
}

UiNotificationOk *UiNotificationOk::Factory::Create(engine::Transform *parent) {
    if (_prefab == nullptr) {
        engine::Log::Error("UiNotificationOk", "Factory: no window template is configured");
        return nullptr;
    }
    engine::SceneObject *made = _scenes.Instantiate(*_prefab, parent);
    // A failed instantiation and a template without the component both leave window null, so one
    // branch handles both.
    auto *window = made != nullptr ? made->GetComponent<UiNotificationOk>() : nullptr;
    if (window == nullptr) {
        engine::Log::Error("UiNotificationOk", "Factory: template " + _prefab->Path() + " holds no UiNotificationOk");
        // Here the object exists without the component; destroying it keeps an unusable copy out
        // of the scene.
        if (made != nullptr)
            _scenes.Destroy(*made);
    }
    return window;
}

} // namespace game
