#pragma once
// Sizes the cells of its grid layout so the grid's fixed count of columns
// (or rows) fills its rectangle, the other side free or at a fixed ratio.
// Updates at start and whenever the rectangle changes size.

#include "engine/kernel/SceneEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

namespace engine {
class GridLayout;
class RectTransform;
class TypeRegistry;
} // namespace engine

namespace game {

class AdjustGridLayoutCellSize : public engine::Component {
public:
    enum class Axis { X = 0, Y = 1 };
    enum class RatioMode { Free = 0, Fixed = 1 };

    static void RegisterType(engine::TypeRegistry &registry);

    Axis expand = Axis::X;
    RatioMode ratioMode = RatioMode::Free;
    float cellRatio = 1.0f;

    void UpdateCellSize();

protected:
    void OnCreate() override;
    void OnStart() override { UpdateCellSize(); }
    void OnDestroy() override;

private:
    engine::ObjectRef<engine::RectTransform> _rect;
    engine::ObjectRef<engine::GridLayout> _grid;
    engine::SceneEvent<engine::RectTransform &>::Id _sizeListener = {};
};

} // namespace game
