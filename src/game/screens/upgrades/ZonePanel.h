#pragma once
// The wiring of a panel that follows a building's zone: shown with its fade
// when the zone activates, then opened for the building; hidden with its fade
// when the zone deactivates or a close button is pressed.

#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Observable.h"
#include "engine/scene/ObjectRef.h"

#include <functional>
#include <initializer_list>

namespace engine {
class Button;
}

namespace game {

class GameEntity;
class IUiPresenter;
class UiViewCanvasGroup;

void FollowZone(IUiPresenter &presenter, UiViewCanvasGroup &view, engine::CompositeDisposable &subscriptions,
                engine::Observable<GameEntity *> activate, engine::Observable<GameEntity *> deactivate,
                std::initializer_list<const engine::ObjectRef<engine::Button> *> closeButtons,
                std::function<void(GameEntity *)> open);

} // namespace game
