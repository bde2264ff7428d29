#pragma once
// Shows screens without game logic: every view below the canvas, hidden
// ones included, gets its texts written in the current language, except the
// developer resources panel and its kind.

#include "engine/di/Hooks.h"
#include "engine/scene/ObjectRef.h"

namespace engine {
class Canvas;
}

namespace game {

class ILocalizationSetter;

class UiDevelopSceneController final : public engine::IInitializable {
public:
    UiDevelopSceneController(engine::ObjectRef<engine::Canvas> canvas, ILocalizationSetter &localizationSetter)
        : _canvas(canvas), _localizationSetter(localizationSetter) {}

    void Initialize() override;

private:
    engine::ObjectRef<engine::Canvas> _canvas;
    ILocalizationSetter &_localizationSetter;
};

} // namespace game
