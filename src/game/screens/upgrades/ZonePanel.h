#pragma once
// The wiring of a panel that follows a building's zone: shown with its fade
// when the zone activates and opened for the building (at once, or once the
// fade is in); hidden with its fade when the zone deactivates or a close
// button is pressed.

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

enum class ZoneOpen {
    WithFade,  // filled while the fade runs
    AfterFade, // filled once the panel is fully shown
};

void FollowZone(IUiPresenter &presenter, UiViewCanvasGroup &view, engine::CompositeDisposable &subscriptions,
                engine::Observable<GameEntity *> activate, engine::Observable<GameEntity *> deactivate,
                std::initializer_list<const engine::ObjectRef<engine::Button> *> closeButtons,
                std::function<void(GameEntity *)> open, ZoneOpen when = ZoneOpen::WithFade);

} // namespace game
