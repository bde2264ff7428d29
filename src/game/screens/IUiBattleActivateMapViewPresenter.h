#pragma once
// Placeholder: the islands-map screen as the level services see it. The
// screens subsystem fills it in.

#include "engine/reactive/Observable.h"

namespace game {

template <class T> class UiPresenter;

class IUiBattleActivateMapViewPresenter {
public:
    virtual ~IUiBattleActivateMapViewPresenter() = default;

    virtual engine::Observable<UiPresenter<void> *> OnShow() const = 0;
    virtual engine::Observable<UiPresenter<void> *> OnHide() const = 0;
};

} // namespace game
