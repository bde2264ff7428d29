/*
 * Ties a panel's visibility to two event streams and a set of close buttons. The subscriptions go
 * into the caller's container, whose disposal ends the wiring. The view is held by a reference
 * that can become null, but the presenter by plain pointer, so it must outlive those
 * subscriptions.
 */
#include "game/screens/upgrades/ZonePanel.h"

#include "game/ui_framework/IUiPresenter.h"
#include "game/ui_framework/UiViewCanvasGroup.h"

#include "engine/ui/Button.h"

namespace game {

void FollowZone(IUiPresenter &presenter, UiViewCanvasGroup &view, engine::CompositeDisposable &subscriptions,
                engine::Observable<GameEntity *> activate, engine::Observable<GameEntity *> deactivate,
                std::initializer_list<const engine::ObjectRef<engine::Button> *> closeButtons,
                std::function<void(GameEntity *)> open, ZoneOpen when) {
    engine::ObjectRef<UiViewCanvasGroup> panel(view);
    IUiPresenter *owner = &presenter;
    subscriptions.Add(activate.Subscribe([panel, owner, open = std::move(open), when](GameEntity *entity) {
        if (!panel)
            return;
        if (when == ZoneOpen::AfterFade) {
            panel->ShowAnimation(owner, [open, entity] { open(entity); });
            return;
        }
        panel->ShowAnimation(owner, {});
        open(entity);
    }));
    // Shared by zone exit and close buttons; the IsShow test makes a request on a hidden panel do
    // nothing.
    auto hide = [panel, owner] {
        if (panel && panel->IsShow())
            panel->HideAnimation(owner, {});
    };
    subscriptions.Add(deactivate.Subscribe([hide](GameEntity *) { hide(); }));
    for (const engine::ObjectRef<engine::Button> *close : closeButtons) {
        if (engine::Button *button = close->Get())
            subscriptions.Add(button->OnClick().Subscribe(hide));
    }
}

} // namespace game
