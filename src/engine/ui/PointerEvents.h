#pragma once
// The pointer events the UI event system sends. A component takes an event
// by also deriving from its handler interface. An event goes to the first
// object, from the one hit upwards, that has a handler for it, and there to
// every such component that is enabled on an active, live object outside
// non-interactable canvas groups (and, for controls, interactable itself).

#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

#include <glm/glm.hpp>

namespace engine {

class Canvas;

// One pointer's state as an event sees it. Empty data (a default value) is
// legal: a handler must not assume a pointer or a canvas.
struct PointerEventData {
    int pointerId = -1;
    glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
    glm::vec2 pressPosition{0.0f};  // where it went down
    glm::vec2 delta{0.0f};          // since the last event of this pointer
    ObjectRef<SceneObject> pressed; // the object that took the down event
    bool isDragging = false;

    bool IsEmpty() const { return pointerId < 0; }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData &data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData &data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData &data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData &data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData &data) = 0;
    // Controls that follow the pointer at once (a slider, a stick) drag
    // from the first pixel; others wait for the drag threshold, so a
    // shaky tap still clicks.
    virtual bool UsesDragThreshold() const { return true; }
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData &data) = 0;
};

// Streams of the pointer events on any UI object, for code that is not a
// control itself (a click on a toggle's object, a tap on a panel).
class PointerTrigger : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler {
public:
    Observable<PointerEventData> OnPointerDownAsObservable() const { return _down.AsObservable(); }
    Observable<PointerEventData> OnPointerUpAsObservable() const { return _up.AsObservable(); }
    Observable<PointerEventData> OnPointerClickAsObservable() const { return _click.AsObservable(); }

    void OnPointerDown(const PointerEventData &data) override { _down.OnNext(data); }
    void OnPointerUp(const PointerEventData &data) override { _up.OnNext(data); }
    void OnPointerClick(const PointerEventData &data) override { _click.OnNext(data); }

private:
    Subject<PointerEventData> _down;
    Subject<PointerEventData> _up;
    Subject<PointerEventData> _click;
};

} // namespace engine
