#pragma once
// The wiring the building panels share: entering the building's zone fades
// the panel in and then opens it, leaving it or pressing a close button
// fades a shown panel out.

#include "game/ui_framework/UiPresenter.h"

#include "engine/reactive/CompositeDisposable.h"
#include "engine/ui/Button.h"

#include <functional>
#include <initializer_list>

namespace game {

class GameEntity;

template <class TPresenter, class TZones>
void FollowZone(TPresenter &presenter, const TZones &zones, engine::CompositeDisposable &bag,
                std::function<void()> open, std::initializer_list<engine::Button *> closeButtons) {
    bag.Add(zones.OnActivateZone().Subscribe([&presenter, open](GameEntity *) {
        if (auto *view = presenter.View())
            view->ShowAnimation(&presenter, open);
    }));
    const auto hide = [&presenter] {
        if (presenter.IsShow())
            presenter.View()->HideAnimation(&presenter, {});
    };
    bag.Add(zones.OnDeactivateZone().Subscribe([hide](GameEntity *) { hide(); }));
    for (engine::Button *button : closeButtons) {
        if (button != nullptr)
            bag.Add(button->OnClick().Subscribe(hide));
    }
}

} // namespace game
