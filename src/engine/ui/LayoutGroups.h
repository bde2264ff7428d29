#pragma once
// Components that place their active children (those with a rectangle) in
// a row, a column or a grid inside their own rectangle less its padding.
// Placed children get top-left anchors; their pivots are respected. A
// layout rebuilds when it is enabled, at once on `Rebuild()` (which also
// rebuilds the layouts below it), and in the next UI frame once marked: a
// child added, removed, reordered, shown, hidden, moved or resized, or its
// own size changed, marks it. Code that changes a layout's fields calls
// `MarkDirty()` (fields set right after adding the component need not).
//
// Row and column sizing: a child keeps its size unless the layout controls
// that axis; a controlled axis with force-expand shares the space out
// evenly (along the row) or fills it (across). Force-expand without control
// spreads the children over the space at their own sizes.

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class RectTransform;
class SceneManager;
class TypeRegistry;

class LayoutGroup : public Component {
public:
    static void RegisterFields(TypeRegistry &registry);

    UiPadding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children now, then the layouts below them.
    void Rebuild();
    // Asks for a rebuild in the next UI frame. Marks raised while this layout
    // places its children are its own doing and are dropped.
    void MarkDirty();
    bool IsDirty() const { return _isDirty; }

protected:
    void OnEnable() override;
    void OnChildrenChanged() override { MarkDirty(); }
    virtual void Arrange(RectTransform &self, const std::vector<RectTransform *> &children) = 0;
    // Places a child's rectangle with its top-left corner `offset` right of
    // and below its parent's top-left corner.
    static void Place(RectTransform &child, glm::vec2 offset, glm::vec2 size);
    // 0, 0.5 or 1 of free space before the children, per axis (x from the
    // left, y from the top).
    glm::vec2 AlignmentFraction() const;

private:
    friend class PendingLayouts;
    bool _isDirty = false;
    bool _isArranging = false;
};

// The marked layouts of a manager's scenes, waiting for the UI frame.
class PendingLayouts {
public:
    explicit PendingLayouts(SceneManager &) {}

    void Add(LayoutGroup &layout);
    // Rebuilds the marked layouts that run under an active root canvas,
    // outermost first (a rebuild covers the layouts below it). Those under
    // no active canvas wait; those that stopped running are dropped (they
    // rebuild when enabled again). Marks made meanwhile wait for the next call.
    void RebuildAll();
    size_t Count() const { return _marked.size(); }

private:
    std::vector<ObjectRef<LayoutGroup>> _marked;
    size_t _compactAt = 64; // a layout rebuilt directly leaves its entry behind
};

class HorizontalOrVerticalLayout : public LayoutGroup {
public:
    static void RegisterFields(TypeRegistry &registry);

    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

protected:
    // Along x for rows, along y for columns.
    void ArrangeAlong(int axis, RectTransform &self, const std::vector<RectTransform *> &children);
};

class HorizontalLayout : public HorizontalOrVerticalLayout {
public:
    static void RegisterFields(TypeRegistry &registry);

protected:
    void Arrange(RectTransform &self, const std::vector<RectTransform *> &children) override {
        ArrangeAlong(0, self, children);
    }
};

class VerticalLayout : public HorizontalOrVerticalLayout {
public:
    static void RegisterFields(TypeRegistry &registry);

protected:
    void Arrange(RectTransform &self, const std::vector<RectTransform *> &children) override {
        ArrangeAlong(1, self, children);
    }
};

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

// Cells of one size, filled along the start axis from the start corner; the
// constraint fixes the column or row count, else as many fit as the width
// (or height) allows.
class GridLayout : public LayoutGroup {
public:
    static void RegisterFields(TypeRegistry &registry);

    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    // Columns and rows used for `count` children in the current rectangle.
    glm::ivec2 CellCounts(int count) const;

protected:
    void Arrange(RectTransform &self, const std::vector<RectTransform *> &children) override;
};

} // namespace engine
