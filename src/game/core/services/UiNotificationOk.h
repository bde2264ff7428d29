#pragma once
// The OK notification window: a message, an OK button and a background that
// also closes it. The modal window service places, fills, shows and destroys
// the windows its factory makes.

#include "game/ui_framework/UiViewCanvasGroup.h"

#include "engine/scene/ObjectRef.h"

namespace engine {
class Button;
class SceneManager;
class Template;
class Text;
class Transform;
class TypeRegistry;
} // namespace engine

namespace game {

class UiNotificationOk : public UiViewCanvasGroup {
public:
    // Makes a new window from the configured template on every Create.
    class Factory {
    public:
        Factory(engine::SceneManager &scenes, const engine::Template *prefab) : _scenes(scenes), _prefab(prefab) {}
        // The new window under `parent`; nullptr, logged, when the template
        // is missing or holds no window.
        UiNotificationOk *Create(engine::Transform *parent = nullptr);

    private:
        engine::SceneManager &_scenes;
        const engine::Template *_prefab;
    };

    // After the UI framework's types, whose view fields it takes.
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Text> textDescription;
    engine::ObjectRef<engine::Button> buttonOk;
    engine::ObjectRef<engine::Button> buttonCloseBg;
};

} // namespace game
