#pragma once
// Runs the canvas UI each frame: re-places safe areas, layouts and
// rectangles for the current screen, turns the input's touches into pointer
// events, drives joysticks from the keys and focused input fields from the
// typed text. Tests drive pointers by hand with the same calls.
//
// A frame costs what changed, not what the scenes hold: canvases, safe
// areas and joysticks keep sets of themselves as they are enabled and
// disabled, rectangles re-place themselves when they change, and only
// layouts marked since the last frame rebuild.
//
// Hit testing: canvases from the highest sort order down (equal orders:
// later in scene order first), as they are drawn, in each the graphics from
// the last drawn back; the first graphic that is a pointer target, contains
// the point, lies inside its scroll viewports and sits under no canvas group
// that lets pointers through, takes the pointer. On world-space canvases the
// point is the ray from their camera through the screen point.
//
// Events: down goes to the first object from the hit upwards with a down
// handler, click to the first with a click handler when the pointer lifts
// over that same object, up to the object that took the down. Moving past
// the drag threshold starts a drag on the first object with a drag handler;
// when that is not the pressed object, the press is released without a
// click (dragging a scroll view never clicks the button under the finger).
// Objects are held by weak reference: one destroyed, deactivated or made
// non-interactable meanwhile gets nothing.

#include "engine/input/IInput.h"
#include "engine/scene/ObjectRef.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace engine {

class Canvas;
class InputField;
class SceneManager;

class UiEventSystem {
public:
    static constexpr float kDragThreshold = 10.0f; // pixels

    // Without an input only the pointer calls below move the UI.
    explicit UiEventSystem(SceneManager &scenes, const IInput *input = nullptr);

    // One UI frame: layout, then input.
    void Update();
    // Safe areas, layouts and rectangles of every canvas, for the current
    // screen: what the screen or a change since the last call calls for.
    void RefreshLayout();

    // Root canvases that are active, in draw order (lowest sort order first).
    std::vector<Canvas *> Canvases() const;
    // The object of the graphic that takes a pointer at `screen`; nullptr for none.
    SceneObject *Raycast(glm::vec2 screen) const;

    // Pointer calls (screen pixels, origin bottom-left).
    void PointerDown(int pointerId, glm::vec2 screen);
    void PointerMove(int pointerId, glm::vec2 screen);
    void PointerUp(int pointerId, glm::vec2 screen);
    // Down and up at one point.
    void Tap(glm::vec2 screen, int pointerId = 0);
    bool IsPointerDown(int pointerId) const { return _pointers.contains(pointerId); }

    InputField *FocusedField() const;

private:
    struct PointerState {
        glm::vec2 position{0.0f};
        glm::vec2 pressPosition{0.0f};
        ObjectRef<SceneObject> pressed;
        ObjectRef<SceneObject> clickTarget;
        ObjectRef<SceneObject> dragTarget;
        bool isDragging = false;
        bool isEligibleForClick = true;
    };

    // What the safe areas were last fitted to.
    struct SafeAreaBasis {
        glm::vec2 screen{0.0f};
        UiRect safeArea;
        uint64_t canvases = 0;
        uint64_t areas = 0;
        bool operator==(const SafeAreaBasis &) const = default;
    };

    PointerEventData DataFor(int pointerId, const PointerState &state, glm::vec2 delta) const;
    void ApplySafeAreas();
    void ProcessTouches();
    void ProcessKeys();
    void UpdateFocus(SceneObject *clicked);
    void BeginDrag(int pointerId, PointerState &state);

    SceneManager &_scenes;
    const IInput *_input;
    // Root canvases in scene order, worked out again when canvases or the hierarchy change.
    mutable std::vector<ObjectRef<Canvas>> _roots;
    mutable uint64_t _rootsVersion = UINT64_MAX;
    mutable uint64_t _rootsHierarchy = UINT64_MAX;
    std::optional<SafeAreaBasis> _safeAreaBasis;
    std::map<int, PointerState> _pointers;
    ObjectRef<InputField> _focused;
    std::array<bool, static_cast<size_t>(Key::Count)> _keysBefore{};
};

} // namespace engine
