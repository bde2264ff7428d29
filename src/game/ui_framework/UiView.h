#pragma once
// The base of every view: a scene component placed on a canvas from a
// template. It owns the texts to localise and the show and hide feedbacks,
// and only knows how to switch its own object on and off; its shown state
// is that object's own active flag.

#include "game/ui_framework/LocalizationItem.h"

#include "engine/reactive/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

#include <vector>

namespace engine {
class FeedbackPlayer;
class TypeRegistry;
} // namespace engine

namespace game {

class UiView : public engine::Component {
public:
    // Registers the view's fields; views derived from it take them with
    // `.Base<UiView>()`.
    static void RegisterType(engine::TypeRegistry &registry);

    // Set in the template.
    std::vector<LocalizationItem> localizationFields;
    engine::ObjectRef<engine::FeedbackPlayer> feedbackShow; // either may be none
    engine::ObjectRef<engine::FeedbackPlayer> feedbackHide;

    const std::vector<LocalizationItem> &LocalizationFields() const { return localizationFields; }
    engine::FeedbackPlayer *FeedbackShow() const;
    engine::FeedbackPlayer *FeedbackHide() const;

    // Each emission carries the view itself.
    engine::Observable<UiView *> OnShow() const { return _onShow.AsObservable(); }
    engine::Observable<UiView *> OnHide() const { return _onHide.AsObservable(); }

    // Sets the own object's flag and emits, even when the flag already had that value.
    void Show(bool isShow);
    // Deactivates and emits only when the own object is active.
    void Hide();
    // The own active flag, whatever the parents'.
    bool IsShow() const;

private:
    engine::Subject<UiView *> _onShow;
    engine::Subject<UiView *> _onHide;
};

} // namespace game
