#pragma once
// The islands-map screen as the level services see it: its show and hide
// streams and the presentation of a finished island.

#include "engine/reactive/Observable.h"

#include <functional>

namespace game {

template <class T> class UiPresenter;

class IUiBattleActivateMapViewPresenter {
public:
    virtual ~IUiBattleActivateMapViewPresenter() = default;

    virtual engine::Observable<UiPresenter<void> *> OnShow() const = 0;
    virtual engine::Observable<UiPresenter<void> *> OnHide() const = 0;
    // After a won island (with the map on) the map presents the castle of
    // `levelIndex` and unlocks the next one, then `complete` runs; otherwise
    // `complete` (may be empty) runs at once.
    virtual void ShowMapExpandBorder(int levelIndex, bool isWin, std::function<void()> complete) = 0;
};

} // namespace game
