/*
 * Computes a grid's cell size from its rectangle, padding, spacing and constraint count. OnCreate
 * looks up the two components and listens for size changes, OnStart makes the first calculation,
 * and OnDestroy removes the listener. Each pass starts from the current rectangle, so results do
 * not build on one another, except that in Free mode the other side keeps its present value.
 */
#include "game/ui_framework/AdjustGridLayoutCellSize.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace game {

void AdjustGridLayoutCellSize::RegisterType(engine::TypeRegistry &registry) {
    registry.Enum<Axis>("AdjustGridLayoutCellSize.Axis", {{"X", Axis::X}, {"Y", Axis::Y}});
    registry.Enum<RatioMode>("AdjustGridLayoutCellSize.RatioMode",
                             {{"Free", RatioMode::Free}, {"Fixed", RatioMode::Fixed}});
    registry.Type<AdjustGridLayoutCellSize>("AdjustGridLayoutCellSize")
        .Field("expand", &AdjustGridLayoutCellSize::expand)
        .Field("ratioMode", &AdjustGridLayoutCellSize::ratioMode)
        .Field("cellRatio", &AdjustGridLayoutCellSize::cellRatio);
}

void AdjustGridLayoutCellSize::OnCreate() {
    _rect = GetComponent<engine::RectTransform>();
    _grid = GetComponent<engine::GridLayout>();
    if (engine::RectTransform *rect = _rect.Get()) {
        // The listener checks this reference before use, so an event that arrives after the
        // component is gone is ignored.
        engine::ObjectRef<AdjustGridLayoutCellSize> self(this);
        _sizeListener = rect->DimensionsChanged().Subscribe([self](engine::RectTransform &) {
            if (self)
                self->UpdateCellSize();
        });
    }
}

void AdjustGridLayoutCellSize::OnDestroy() {
    if (engine::RectTransform *rect = _rect.Get())
        rect->DimensionsChanged().Unsubscribe(_sizeListener);
}

void AdjustGridLayoutCellSize::UpdateCellSize() {
    engine::GridLayout *grid = _grid.Get();
    engine::RectTransform *rect = _rect.Get();
    if (grid == nullptr || rect == nullptr)
        return;
    // A count below one would divide by zero (or flip the sign): keep the authored size.
    if (grid->constraintCount < 1) {
        engine::Log::Error("AdjustGridLayoutCellSize", Name() + ": constraint count " +
                                                           std::to_string(grid->constraintCount) +
                                                           " is below 1; the cell size stays as it is");
        return;
    }
    const float count = static_cast<float>(grid->constraintCount);
    const glm::vec2 size = rect->Size();
    const engine::UiPadding &padding = grid->padding;
    if (expand == Axis::X) {
        // There is one gap fewer than there are cells. A width of 330 with padding 10 and 10,
        // spacing 5 and three columns gives (330 - 20 - 10) / 3 = 100.
        const float width = (size.x - static_cast<float>(padding.left) - static_cast<float>(padding.right) -
                             grid->spacing.x * (count - 1.0f)) /
                            count;
        // The ratio is the other side divided by the computed one, so its meaning turns with the
        // axis: height over width here, width over height in the branch below. A width of 100 and
        // a ratio of 1.5 give a height of 150.
        grid->cellSize = {width, ratioMode == RatioMode::Fixed ? width * cellRatio : grid->cellSize.y};
    } else {
        const float height = (size.y - static_cast<float>(padding.top) - static_cast<float>(padding.bottom) -
                              grid->spacing.y * (count - 1.0f)) /
                             count;
        grid->cellSize = {ratioMode == RatioMode::Fixed ? height * cellRatio : grid->cellSize.x, height};
    }
    // The cell size is set as a plain field, so the grid has to be told that its layout is out of
    // date.
    grid->MarkDirty();
}

} // namespace game
