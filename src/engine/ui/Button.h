#pragma once
// A pressable control. Clicks, from a pointer or from `Click()`, happen only
// while the button is active, enabled and interactable; pointer-down and
// pointer-up come as streams too.

#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    static void RegisterFields(TypeRegistry &registry);

    Observable<Unit> OnClick() const { return _click.AsObservable(); }
    Observable<PointerEventData> OnPointerDownAsObservable() const { return _down.AsObservable(); }
    Observable<PointerEventData> OnPointerUpAsObservable() const { return _up.AsObservable(); }

    // A click as if tapped; false (nothing fired) when the button cannot be clicked.
    bool Click();

    void OnPointerDown(const PointerEventData &data) override { _down.OnNext(data); }
    void OnPointerUp(const PointerEventData &data) override { _up.OnNext(data); }
    void OnPointerClick(const PointerEventData &data) override;

private:
    Subject<Unit> _click;
    Subject<PointerEventData> _down;
    Subject<PointerEventData> _up;
};

} // namespace engine
