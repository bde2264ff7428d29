#pragma once
// The application's pause, focus and quit state, fed by the platform's
// events: a focus loss or a pause both count as paused, and quitting is final.

#include "game/core/services/IApplicationState.h"

#include "engine/di/Hooks.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"

namespace engine {
class Kernel;
}

namespace game {

class INetworkReachability;

class ApplicationState final : public IApplicationState, public engine::IInitializable, public engine::IDisposable {
public:
    ApplicationState(engine::Kernel &kernel, INetworkReachability &network);

    engine::Observable<bool> OnApplicationPause() const override { return _onApplicationPause.AsObservable(); }
    engine::Observable<engine::Unit> OnApplicationQuit() const override { return _onApplicationQuit.AsObservable(); }
    bool IsPaused() const override { return _isPaused; }
    bool HasInternet() const override;
    bool IsApplicationQuit() const override { return _isApplicationQuit; }

    void Initialize() override;
    void Dispose() override;

private:
    void SetPaused(bool isPaused);

    engine::Kernel &_kernel;
    INetworkReachability &_network;
    bool _isPaused = false;
    bool _isApplicationQuit = false;
    engine::Subject<bool> _onApplicationPause;
    engine::Subject<engine::Unit> _onApplicationQuit;
    engine::CompositeDisposable _disposables;
};

} // namespace game
