#pragma once
// The caption over an island: the enemy's level, its star row and the
// defeat countdown.

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace game {

class UiStarsView;

class UiLevelNumberView : public UiView {
public:
    engine::ObjectRef<engine::Text> textLevel;
    engine::ObjectRef<engine::Text> textDefeatTimer;
    engine::ObjectRef<engine::SceneObject> defeatTimerRoot;
    engine::ObjectRef<UiStarsView> starsView;
};

} // namespace game
