/*
 * Turns touches and keys into calls on UI components, after bringing the layout up to date. A
 * press is raycast to a graphic, and the handler objects found from there upwards are stored per
 * pointer id, so later moves and the release go to those same targets. Handlers can run arbitrary
 * code, including calls back into this class, so targets are weak references and the pointer map
 * is searched again after most calls that send events. Root canvases and the safe-area inputs are
 * cached and compared by version.
 */
#include "engine/ui/UiEventSystem.h"

#include "engine/scene/RunningSet.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSpace.h"

#include <algorithm>

namespace engine {

namespace {

// The last check before a handler is called. A Selectable must also be interactable; other
// components need only be enabled, alive and under canvas groups that allow interaction.
bool Accepts(const Component &component) {
    const SceneObject &object = component.GameObject();
    if (component.IsDestroyed() || !component.IsActiveAndEnabled())
        return false;
    if (!object.ActiveInHierarchy() || object.IsDestroyPending())
        return false;
    if (!CanvasGroup::AllowsInteraction(object))
        return false;
    if (const auto *control = dynamic_cast<const Selectable *>(&component))
        return control->IsInteractable();
    return true;
}

// Looks only at what the components can handle, not whether they are enabled. Accepts makes that
// decision later, when the event is sent.
template <class Handler> bool HasHandler(const SceneObject &object) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component &component = object.ComponentAt(i);
        if (!component.IsDestroyed() && dynamic_cast<Handler *>(&component) != nullptr)
            return true;
    }
    return false;
}

// The first object from `from` upwards with a handler, willing or not: a
// disabled button still takes the click it refuses.
template <class Handler> SceneObject *FindHandlerObject(SceneObject *from) {
    for (Transform *at = from != nullptr ? &from->GetTransform() : nullptr; at != nullptr; at = at->Parent()) {
        if (HasHandler<Handler>(at->GameObject()))
            return &at->GameObject();
    }
    return nullptr;
}

template <class Handler, class Call> void Send(const ObjectRef<SceneObject> &target, Call call) {
    SceneObject *object = target.Get();
    if (object == nullptr)
        return;
    // A handler may add or destroy components; walk a snapshot of weak references.
    std::vector<ObjectRef<Component>> snapshot;
    for (size_t i = 0; i < object->ComponentCount(); ++i)
        snapshot.emplace_back(&object->ComponentAt(i));
    // Each component is checked just before its turn, so one that an earlier handler destroyed or
    // disabled is passed over. Every accepted handler of this kind on the object gets the call.
    for (const ObjectRef<Component> &ref : snapshot) {
        Component *component = ref.Get();
        if (component == nullptr || !Accepts(*component))
            continue;
        if (auto *handler = dynamic_cast<Handler *>(component))
            call(*handler);
    }
}

// `ray` is set on world-space canvases: the pointer as seen through their camera.
bool IsHit(Graphic &graphic, glm::vec2 screen, const std::optional<PointerRay> &ray,
           const std::optional<UiRect> &clip) {
    if (!graphic.raycastTarget || !graphic.IsActiveAndEnabled())
        return false;
    if (clip && !clip->Contains(screen))
        return false;
    if (!CanvasGroup::AllowsRaycasts(graphic.GameObject()))
        return false;
    RectTransform *rect = graphic.Rect();
    if (rect == nullptr)
        return false;
    // No local point, for instance when the conversion finds none, counts as a miss.
    std::optional<glm::vec2> local = ray ? ui_space::RayToLocal(*rect, *ray) : ui_space::ScreenToLocal(*rect, screen);
    return local && rect->Rect().Contains(*local);
}

} // namespace

UiEventSystem::UiEventSystem(SceneManager &scenes, const IInput *input) : _scenes(scenes), _input(input) {}

std::vector<Canvas *> UiEventSystem::Canvases() const {
    RunningSet<Canvas> &running = RunningSet<Canvas>::Of(_scenes);
    // The cached roots hold as long as neither the set of running canvases nor the hierarchy has
    // changed. Nested canvases are left out because their RootCanvas is another canvas.
    if (running.Version() != _rootsVersion || _scenes.HierarchyVersion() != _rootsHierarchy) {
        _roots.clear();
        for (Canvas *canvas : running.InSceneOrder()) {
            if (&canvas->RootCanvas() == canvas)
                _roots.emplace_back(canvas);
        }
        _rootsVersion = running.Version();
        _rootsHierarchy = _scenes.HierarchyVersion();
    }
    std::vector<Canvas *> roots;
    for (const ObjectRef<Canvas> &entry : _roots) {
        // Activity and sorting order are read on every call rather than cached, so changing
        // sortingOrder takes effect without a new version.
        if (Canvas *canvas = entry.Get(); canvas != nullptr && canvas->IsActiveAndEnabled())
            roots.push_back(canvas);
    }
    // The sort must be stable: canvases with equal orders keep their scene order, on which both
    // drawing and hit testing rely.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas *a, const Canvas *b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

// Safe areas go first because fitting them moves rectangles that the later steps read. The
// canvases are held as weak references since refreshing one may run code that destroys another.
void UiEventSystem::RefreshLayout() {
    ApplySafeAreas();
    std::vector<ObjectRef<Canvas>> canvases;
    for (Canvas *canvas : Canvases())
        canvases.emplace_back(canvas);
    for (const ObjectRef<Canvas> &entry : canvases) {
        if (Canvas *canvas = entry.Get())
            canvas->RefreshIfStale(); // rectangles first: layouts read their own sizes
    }
    _scenes.Extension<PendingLayouts>().RebuildAll();
}

void UiEventSystem::ApplySafeAreas() {
    RunningSet<SafeArea> &areas = RunningSet<SafeArea>::Of(_scenes);
    SafeAreaBasis basis{Screen::Size(), Screen::SafeArea(), RunningSet<Canvas>::Of(_scenes).Version(), areas.Version()};
    if (_safeAreaBasis == basis)
        return;
    // Stored before anything is applied. If a listener enables another area or canvas during the
    // loop, the version no longer matches and the next call fits them all again.
    _safeAreaBasis = basis;
    // Applying re-places rectangles, whose size listeners may run any code.
    std::vector<SafeArea *> members = areas.Members();
    std::vector<ObjectRef<SafeArea>> snapshot(members.begin(), members.end());
    for (const ObjectRef<SafeArea> &entry : snapshot) {
        SafeArea *area = entry.Get();
        Canvas *canvas = area != nullptr ? ui_space::CanvasOf(area->GameObject()) : nullptr;
        // An area skipped here is not forgotten: enabling its canvas changes the canvas version,
        // which makes the basis differ.
        if (canvas != nullptr && canvas->IsActiveAndEnabled())
            area->Apply();
    }
}

SceneObject *UiEventSystem::Raycast(glm::vec2 screen) const {
    std::vector<Canvas *> canvases = Canvases();
    // Two kinds of empty: no value means the camera has not been looked up yet, while a null
    // pointer inside means that the lookup found none.
    std::optional<const IPointerCamera *> mainCamera; // looked up once, when a world-space canvas asks
    // Walks from the last drawn canvas to the first. With sort orders 0, 5 and 5 the later of the
    // two fives is asked first, and a hit there ends the search.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas &canvas = **it;
        std::optional<PointerRay> ray;
        if (!canvas.IsScreenSpace()) {
            if (!mainCamera)
                mainCamera = ui_space::MainPointerCamera(_scenes);
            ray = ui_space::PointerRayInto(canvas, screen, *mainCamera);
            if (!ray)
                continue;
        }
        SceneObject *top = nullptr;
        ui_space::ForEachGraphic(canvas, [&](Graphic &graphic, const std::optional<UiRect> &clip) {
            if (IsHit(graphic, screen, ray, clip))
                top = &graphic.GameObject(); // later graphics draw over earlier ones
        });
        if (top != nullptr)
            return top;
    }
    return nullptr;
}

PointerEventData UiEventSystem::DataFor(int pointerId, const PointerState &state, glm::vec2 delta) const {
    PointerEventData data;
    data.pointerId = pointerId;
    data.position = state.position;
    data.pressPosition = state.pressPosition;
    data.delta = delta;
    data.pressed = state.pressed;
    data.isDragging = state.isDragging;
    return data;
}

void UiEventSystem::PointerDown(int pointerId, glm::vec2 screen) {
    // An id that is pressed again without a release is first released where it last was, so its
    // old targets get their up event before the new state replaces them.
    if (_pointers.contains(pointerId))
        PointerUp(pointerId, _pointers[pointerId].position);
    SceneObject *hit = Raycast(screen);
    PointerState state;
    state.position = state.pressPosition = screen;
    SceneObject *down = FindHandlerObject<IPointerDownHandler>(hit);
    SceneObject *click = FindHandlerObject<IPointerClickHandler>(hit);
    // An object with only a click handler still counts as pressed. BeginDrag needs this to notice
    // that a drag takes over from it.
    state.pressed = down != nullptr ? down : click;
    state.clickTarget = click;
    state.dragTarget = FindHandlerObject<IDragHandler>(hit);
    // Stored before any handler runs, so a handler that moves or releases this pointer finds it.
    // The local copy remains valid for building the event data.
    _pointers[pointerId] = state;
    UpdateFocus(click);
    PointerEventData data = DataFor(pointerId, state, glm::vec2(0.0f));
    if (down != nullptr)
        Send<IPointerDownHandler>(state.pressed, [&](IPointerDownHandler &h) { h.OnPointerDown(data); });

    // Controls that follow the pointer at once start their drag on the press.
    auto it = _pointers.find(pointerId);
    // The down handlers may have released the pointer, in which case no drag may start.
    if (it == _pointers.end())
        return;
    bool dragsAtOnce = false;
    Send<IDragHandler>(it->second.dragTarget,
                       [&](IDragHandler &h) { dragsAtOnce = dragsAtOnce || !h.UsesDragThreshold(); });
    // From here the pointer is dragging without having moved, so the first move is sent as a drag
    // however short it is.
    if (dragsAtOnce)
        BeginDrag(pointerId, it->second);
}

// Starts the drag and settles what becomes of the press. If one object is both pressed and
// dragged, it keeps its press and can still be clicked on release.
void UiEventSystem::BeginDrag(int pointerId, PointerState &state) {
    state.isDragging = true;
    PointerEventData data = DataFor(pointerId, state, glm::vec2(0.0f));
    Send<IBeginDragHandler>(state.dragTarget, [&](IBeginDragHandler &h) { h.OnBeginDrag(data); });
    if (state.pressed.Get() != state.dragTarget.Get()) {
        // The drag takes the pointer over from the pressed control.
        ObjectRef<SceneObject> pressed = state.pressed;
        // Cleared so that PointerUp does not send a second up event to this control. The event
        // data was built earlier and still names it.
        state.pressed.Reset();
        state.isEligibleForClick = false;
        Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler &h) { h.OnPointerUp(data); });
    }
}

void UiEventSystem::PointerMove(int pointerId, glm::vec2 screen) {
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end())
        return;
    // Taken before the stored position is overwritten, which would make it zero.
    glm::vec2 delta = screen - it->second.position;
    it->second.position = screen;
    // Distance is measured from the press point, so slow movement adds up over several calls. A
    // press at (100, 100) that reaches (106, 108) is exactly 10 pixels away and starts the drag.
    if (!it->second.isDragging && it->second.dragTarget &&
        glm::length(screen - it->second.pressPosition) >= kDragThreshold) {
        BeginDrag(pointerId, it->second);
        // The begin-drag and up handlers may have removed this pointer, so the old iterator cannot
        // be reused.
        it = _pointers.find(pointerId);
        if (it == _pointers.end())
            return;
    }
    if (!it->second.isDragging)
        return;
    // The move that starts a drag is also sent as a drag, with only its own step. After two moves
    // of 6 pixels in one direction the first OnDrag reports 6, not 12; handlers that need the
    // whole way can use pressPosition.
    PointerEventData data = DataFor(pointerId, it->second, delta);
    Send<IDragHandler>(it->second.dragTarget, [&](IDragHandler &h) { h.OnDrag(data); });
}

void UiEventSystem::PointerUp(int pointerId, glm::vec2 screen) {
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end())
        return;
    // A release at a new place counts as a move first, so a drag gets its last step and a quick
    // swipe can still pass the threshold.
    if (it->second.position != screen) {
        PointerMove(pointerId, screen);
        it = _pointers.find(pointerId);
        if (it == _pointers.end())
            return;
    }
    // The state is copied and erased before any event goes out. Handlers then see the pointer as
    // up, and a press they start with the same id is not erased afterwards.
    PointerState state = it->second;
    _pointers.erase(it);
    PointerEventData data = DataFor(pointerId, state, glm::vec2(0.0f));
    Send<IPointerUpHandler>(state.pressed, [&](IPointerUpHandler &h) { h.OnPointerUp(data); });
    // The raycast comes after the up event, so a control that the up handler hid or moved is
    // judged by its new state. The order of events is up, click, end of drag.
    SceneObject *clickUnder = FindHandlerObject<IPointerClickHandler>(Raycast(screen));
    if (state.isEligibleForClick && clickUnder != nullptr && clickUnder == state.clickTarget.Get()) {
        Send<IPointerClickHandler>(state.clickTarget, [&](IPointerClickHandler &h) { h.OnPointerClick(data); });
    }
    if (state.isDragging)
        Send<IEndDragHandler>(state.dragTarget, [&](IEndDragHandler &h) { h.OnEndDrag(data); });
}

InputField *UiEventSystem::FocusedField() const {
    return _focused.Get();
}

void UiEventSystem::Tap(glm::vec2 screen, int pointerId) {
    PointerDown(pointerId, screen);
    PointerUp(pointerId, screen);
}

// Takes focus from the old field when the click target is another object or none. The new field is
// only remembered here; ProcessKeys asks the field itself whether it is focused before typing into
// it.
void UiEventSystem::UpdateFocus(SceneObject *clicked) {
    InputField *focused = _focused.Get();
    if (focused != nullptr && &focused->GameObject() != clicked)
        focused->Unfocus();
    InputField *field = clicked != nullptr ? clicked->GetComponent<InputField>() : nullptr;
    _focused = field;
}

void UiEventSystem::Update() {
    // Layout comes before input, so that this frame's raycasts test the rectangles as they now
    // stand.
    RefreshLayout();
    if (_input == nullptr)
        return;
    ProcessTouches();
    ProcessKeys();
}

void UiEventSystem::ProcessTouches() {
    for (int i = 0; i < _input->TouchCount(); ++i) {
        Touch touch = _input->GetTouch(i);
        // A touch that begins and ends within one frame passes both this test and the last one, so
        // it still gives a full press and release.
        if (touch.beganThisFrame)
            PointerDown(touch.id, touch.position);
        else if (touch.phase == TouchPhase::Moved)
            PointerMove(touch.id, touch.position);
        // This must come before the PointerUp below, which reads the flag. Up and end-of-drag
        // events are still sent, so controls can let go.
        if (touch.phase == TouchPhase::Canceled) {
            // The system took the touch away: release without a click.
            if (auto it = _pointers.find(touch.id); it != _pointers.end())
                it->second.isEligibleForClick = false;
        }
        if (touch.IsEnded())
            PointerUp(touch.id, touch.position);
    }
}

void UiEventSystem::ProcessKeys() {
    std::vector<Joystick *> sticks = RunningSet<Joystick>::Of(_scenes).Members();
    // Weak references again: one stick's update may destroy or disable another.
    for (const ObjectRef<Joystick> &entry : std::vector<ObjectRef<Joystick>>(sticks.begin(), sticks.end())) {
        if (Joystick *stick = entry.Get(); stick != nullptr && stick->IsActiveAndEnabled())
            stick->UpdateFromKeys(*_input);
    }
    // True only in the frame in which the key goes down. Backspace held for 30 frames therefore
    // erases once, not 30 times.
    auto pressedNow = [&](Key key) { return _input->IsKeyHeld(key) && !_keysBefore[static_cast<size_t>(key)]; };
    if (InputField *field = _focused.Get(); field != nullptr && field->IsFocused()) {
        // Typed text goes in before the keys are handled, so characters that arrive in the same
        // frame as Return reach the field before it loses focus.
        field->Type(_input->TextTyped());
        if (pressedNow(Key::Backspace))
            field->Backspace();
        if (pressedNow(Key::Return))
            field->Unfocus();
    }
    // Recorded after the tests above, which need the previous frame's state. It also runs with no
    // field focused, so a key already held when a field gains focus does not count as a new press.
    for (size_t k = 0; k < _keysBefore.size(); ++k)
        _keysBefore[k] = _input->IsKeyHeld(static_cast<Key>(k));
}

} // namespace engine
