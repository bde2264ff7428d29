/*
 * Positions the children of layout objects in a row, a column or a grid. A rebuild arranges one
 * object's direct children and then walks down to nested layouts, because their space depends on
 * the sizes just given. Changes mark a layout dirty and queue it, and the queue later rebuilds the
 * marked ones outermost first, so an inner layout already reached through its parent is skipped.
 * The arranging code measures offsets right and down from the top-left corner, and one shared
 * helper converts them into anchors and pivot-based positions.
 */
#include "engine/ui/LayoutGroups.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSpace.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Collects direct children only. Inactive ones and those without a rectangle are left out, so they
// take no slot and leave no gap.
std::vector<RectTransform *> LaidOutChildren(const SceneObject &object) {
    std::vector<RectTransform *> children;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject &child = object.ChildAt(i);
        if (!child.ActiveSelf())
            continue;
        if (auto *rect = child.GetComponent<RectTransform>())
            children.push_back(rect);
    }
    return children;
}

void RebuildBelow(SceneObject &object) {
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject &child = object.ChildAt(i);
        if (!child.ActiveSelf())
            continue;
        // A disabled layout is treated like a plain object: its own children stay as they are, but
        // layouts deeper down are still found.
        if (auto *layout = child.GetComponent<LayoutGroup>(); layout != nullptr && layout->Enabled()) {
            layout->Rebuild(); // rebuilds its own subtree
        } else {
            RebuildBelow(child);
        }
    }
}

} // namespace

void LayoutGroup::RegisterFields(TypeRegistry &registry) {
    registry.Type<UiPadding>("UiPadding")
        .Field("left", &UiPadding::left)
        .Field("right", &UiPadding::right)
        .Field("top", &UiPadding::top)
        .Field("bottom", &UiPadding::bottom);
    registry.Type<LayoutGroup>("LayoutGroup")
        .Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment);
}

void LayoutGroup::OnEnable() {
    // The rebuild clears the dirty flag, so marking has to follow it or the mark would be lost.
    Rebuild();
    // Code that adds a layout sets its fields next; the coming frame honours them.
    MarkDirty();
}

void LayoutGroup::Rebuild() {
    _isDirty = false;
    auto *self = GetComponent<RectTransform>();
    if (self != nullptr && Enabled()) {
        // Resizing children can run code that destroys this layout. The handle shows whether it
        // still exists, and if it does not, no member may be touched, not even the arranging flag.
        ObjectHandle handle = Handle();
        // While set, dirty marks are ignored, so the layout's own changes to its children do not
        // queue it again.
        _isArranging = true;
        Arrange(*self, LaidOutChildren(GameObject()));
        if (Object::Resolve(handle) != this)
            return; // a size listener ended it
        _isArranging = false;
    }
    RebuildBelow(GameObject());
}

void LayoutGroup::MarkDirty() {
    if (_isDirty || _isArranging)
        return;
    SceneManager *scenes = GameObject().Manager();
    // Returning before the flag is set lets a later call still mark the layout.
    if (scenes == nullptr)
        return;
    // Set before queueing, since adding may compact the queue and drop entries that are not dirty.
    _isDirty = true;
    scenes->Extension<PendingLayouts>().Add(*this);
}

void PendingLayouts::Add(LayoutGroup &layout) {
    _marked.emplace_back(&layout);
    if (_marked.size() < _compactAt)
        return;
    std::erase_if(_marked, [](const ObjectRef<LayoutGroup> &entry) { return !entry || !entry->_isDirty; });
    // The threshold grows with the survivors, so compaction does not run on each add: 100 live
    // entries put the next pass at 200, and few entries put it at 64.
    _compactAt = std::max<size_t>(64, _marked.size() * 2);
}

void PendingLayouts::RebuildAll() {
    std::vector<std::pair<int, ObjectRef<LayoutGroup>>> byDepth;
    for (const ObjectRef<LayoutGroup> &entry : _marked) {
        if (LayoutGroup *layout = entry.Get()) {
            int depth = 0;
            // Depth is the number of ancestors, 0 for a root.
            for (const Transform *at = layout->GetTransform().Parent(); at != nullptr; at = at->Parent())
                ++depth;
            byDepth.emplace_back(depth, entry);
        }
    }
    // Emptied before any rebuild, so layouts marked during the loop, and those put back below,
    // wait for the next call.
    _marked.clear();
    std::stable_sort(byDepth.begin(), byDepth.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[depth, entry] : byDepth) {
        LayoutGroup *layout = entry.Get();
        if (layout == nullptr || !layout->_isDirty)
            continue; // gone, or rebuilt with an outer one
        if (!layout->IsActiveAndEnabled()) {
            // The mark can be dropped here because enabling the layout rebuilds and marks it
            // again.
            layout->_isDirty = false;
            continue;
        }
        Canvas *canvas = ui_space::CanvasOf(layout->GameObject());
        if (canvas == nullptr || !canvas->IsActiveAndEnabled()) {
            // Stays dirty and queued until it sits under an active canvas.
            _marked.push_back(entry);
            continue;
        }
        layout->Rebuild();
    }
}

void LayoutGroup::Place(RectTransform &child, glm::vec2 offset, glm::vec2 size) {
    glm::vec2 pivot = child.Pivot();
    child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    child.SetSizeDelta(size);
    // Both anchors sit on the parent's top-left corner and y points up, hence the minus sign.
    // Offset (10, 20), size (100, 40) and a centred pivot give (60, -40).
    child.SetAnchoredPosition({offset.x + pivot.x * size.x, -(offset.y + (1.0f - pivot.y) * size.y)});
}

glm::vec2 LayoutGroup::AlignmentFraction() const {
    // Relies on the alignments being numbered row by row from the upper left, three to a row:
    // index 5 gives (1, 0.5), right and middle.
    int index = static_cast<int>(childAlignment);
    return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

void HorizontalOrVerticalLayout::RegisterFields(TypeRegistry &registry) {
    registry.Type<HorizontalOrVerticalLayout>("HorizontalOrVerticalLayout")
        .Base<LayoutGroup>()
        .Field("spacing", &HorizontalOrVerticalLayout::spacing)
        .Field("childControlWidth", &HorizontalOrVerticalLayout::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayout::childControlHeight)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayout::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayout::childForceExpandHeight);
}

// Handles both directions with one set of formulas: axis 0 runs along x and 1 along y, and cross
// is the other one. Sizes are settled in a first pass, because the free space depends on their
// sum.
void HorizontalOrVerticalLayout::ArrangeAlong(int axis, RectTransform &self,
                                              const std::vector<RectTransform *> &children) {
    if (children.empty())
        return;
    int cross = 1 - axis;
    UiRect rect = self.Rect();
    // Work in "right and down" space: x from the left edge, y from the top edge.
    glm::vec2 inner(rect.width - static_cast<float>(padding.left + padding.right),
                    rect.height - static_cast<float>(padding.top + padding.bottom));
    glm::vec2 start(static_cast<float>(padding.left), static_cast<float>(padding.top));
    bool control[2] = {childControlWidth, childControlHeight};
    bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    float count = static_cast<float>(children.size());
    float gaps = spacing * (count - 1.0f);

    std::vector<glm::vec2> sizes;
    for (RectTransform *child : children) {
        glm::vec2 size = child->Size();
        // Both flags are needed to resize a child; otherwise it keeps its current size. Three
        // children in 320 with spacing 10 get (320 - 20) / 3 = 100 each.
        if (control[axis] && expand[axis])
            size[axis] = std::max(0.0f, (inner[axis] - gaps) / count);
        if (control[cross] && expand[cross])
            size[cross] = std::max(0.0f, inner[cross]);
        sizes.push_back(size);
    }
    float used = gaps;
    for (const glm::vec2 &size : sizes)
        used += size[axis];
    float free = inner[axis] - used;
    glm::vec2 align = AlignmentFraction();
    // Spreading without control hands each child an even share of the free space.
    float extraPerChild = (!control[axis] && expand[axis] && free > 0.0f) ? free / count : 0.0f;
    // Alignment shifts the whole run only when nothing is spread. Overfull content counts as no
    // free space, so it begins at the padding edge and runs over the far side.
    float position = start[axis] + (extraPerChild > 0.0f ? 0.0f : std::max(free, 0.0f) * align[axis]);
    for (size_t i = 0; i < children.size(); ++i) {
        glm::vec2 size = sizes[i];
        glm::vec2 offset;
        // Each child is aligned within its own share. Three children of 60 in 320 with spacing 10
        // leave 120 free, so 40 each; centred, they start at 20, 130 and 240 past the padding.
        offset[axis] = position + extraPerChild * align[axis];
        offset[cross] = start[cross] + (inner[cross] - size[cross]) * align[cross];
        Place(*children[i], offset, size);
        position += size[axis] + extraPerChild + spacing;
    }
}

void HorizontalLayout::RegisterFields(TypeRegistry &registry) {
    registry.Type<HorizontalLayout>("HorizontalLayout").Base<HorizontalOrVerticalLayout>();
}

void VerticalLayout::RegisterFields(TypeRegistry &registry) {
    registry.Type<VerticalLayout>("VerticalLayout").Base<HorizontalOrVerticalLayout>();
}

void GridLayout::RegisterFields(TypeRegistry &registry) {
    registry.Enum<GridCorner>("GridCorner", {{"UpperLeft", GridCorner::UpperLeft},
                                             {"UpperRight", GridCorner::UpperRight},
                                             {"LowerLeft", GridCorner::LowerLeft},
                                             {"LowerRight", GridCorner::LowerRight}});
    registry.Enum<GridAxis>("GridAxis", {{"Horizontal", GridAxis::Horizontal}, {"Vertical", GridAxis::Vertical}});
    registry.Enum<GridConstraint>("GridConstraint", {{"Flexible", GridConstraint::Flexible},
                                                     {"FixedColumnCount", GridConstraint::FixedColumnCount},
                                                     {"FixedRowCount", GridConstraint::FixedRowCount}});
    registry.Type<GridLayout>("GridLayout")
        .Base<LayoutGroup>()
        .Field("cellSize", &GridLayout::cellSize)
        .Field("spacing", &GridLayout::spacing)
        .Field("startCorner", &GridLayout::startCorner)
        .Field("startAxis", &GridLayout::startAxis)
        .Field("constraint", &GridLayout::constraint)
        .Field("constraintCount", &GridLayout::constraintCount);
}

// Returns columns and rows for the given number of children, both at least 1 unless there are
// none. The arranging code divides by these.
glm::ivec2 GridLayout::CellCounts(int count) const {
    if (count <= 0)
        return {0, 0};
    auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
    // Raised to at least 1 because the rounding-up division below uses it as divisor.
    int fixed = std::max(constraintCount, 1);
    if (constraint == GridConstraint::FixedColumnCount)
        return {std::min(fixed, count), ceilDiv(count, fixed)};
    if (constraint == GridConstraint::FixedRowCount)
        return {ceilDiv(count, fixed), std::min(fixed, count)};
    const auto *self = GetComponent<RectTransform>();
    UiRect rect = self != nullptr ? self->Rect() : UiRect{};
    auto fits = [](float space, float cell, float gap) {
        float step = cell + gap;
        // n cells have only n - 1 gaps, so one gap is added to the space before dividing: 320 with
        // cells of 100 and gaps of 10 gives 330 / 110 = 3. The small constant keeps rounding error
        // from losing an exact fit.
        return step > 0.0f ? std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / step))) : 1;
    };
    if (startAxis == GridAxis::Horizontal) {
        int columns =
            std::min(count, fits(rect.width - static_cast<float>(padding.left + padding.right), cellSize.x, spacing.x));
        return {columns, ceilDiv(count, columns)};
    }
    int rows =
        std::min(count, fits(rect.height - static_cast<float>(padding.top + padding.bottom), cellSize.y, spacing.y));
    return {ceilDiv(count, rows), rows};
}

void GridLayout::Arrange(RectTransform &self, const std::vector<RectTransform *> &children) {
    int count = static_cast<int>(children.size());
    if (count == 0)
        return;
    glm::ivec2 cells = CellCounts(count);
    UiRect rect = self.Rect();
    glm::vec2 inner(rect.width - static_cast<float>(padding.left + padding.right),
                    rect.height - static_cast<float>(padding.top + padding.bottom));
    // The space taken by the whole grid. If it exceeds the inner size, the difference below turns
    // negative and a centred grid overhangs both sides equally.
    glm::vec2 required = glm::vec2(cells) * cellSize + glm::vec2(cells - 1) * spacing;
    glm::vec2 start = glm::vec2(static_cast<float>(padding.left), static_cast<float>(padding.top)) +
                      (inner - required) * AlignmentFraction();
    bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < count; ++i) {
        // The start axis decides which index runs fastest: with 3 columns filled horizontally,
        // child 4 goes to column 1, row 1.
        glm::ivec2 cell = startAxis == GridAxis::Horizontal ? glm::ivec2(i % cells.x, i / cells.x)
                                                            : glm::ivec2(i / cells.y, i % cells.y);
        // Mirroring the cell index moves the first child to the chosen corner: in 3 columns,
        // column 0 becomes 2.
        if (fromRight)
            cell.x = cells.x - 1 - cell.x;
        if (fromBottom)
            cell.y = cells.y - 1 - cell.y;
        Place(*children[static_cast<size_t>(i)], start + glm::vec2(cell) * (cellSize + spacing), cellSize);
    }
}

} // namespace engine
