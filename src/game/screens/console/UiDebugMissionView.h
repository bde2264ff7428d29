#pragma once
// The missions tab of the developer console: shows the saved mission index
// and jumps the chain to another one.

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"

namespace engine {
class Button;
class InputField;
class Text;
class TypeRegistry;
} // namespace engine

namespace game {

class IGameDataController;
class IMissionsController;

class UiDebugMissionView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Text> textIndex;
    engine::ObjectRef<engine::Text> texData;
    engine::ObjectRef<engine::InputField> inputFieldIndex;
    engine::ObjectRef<engine::Button> buttonSetIndex;

    void Construct(IGameDataController &gameDataController, IMissionsController &missionsController);
    void Initialize();

    void UpdateUi();
    void SetIndex();

private:
    IGameDataController *_gameDataController = nullptr;
    IMissionsController *_missionsController = nullptr;
};

} // namespace game
