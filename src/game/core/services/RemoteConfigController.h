#pragma once
// Watches the publisher SDK once per frame until it reports itself
// initialised, then raises OnInitialized once and stops watching.

#include "game/core/services/IRemoteConfigController.h"

#include "engine/di/Hooks.h"
#include "engine/kernel/Scheduler.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"

namespace game {

class RemoteConfigController final : public IRemoteConfigController,
                                     public engine::IInitializable,
                                     public engine::IDisposable {
public:
    // Polls on `scheduler`, the application scope's.
    explicit RemoteConfigController(engine::Scheduler &scheduler) : _scheduler(scheduler) {}

    engine::Observable<engine::Unit> OnInitialized() const override { return _onInitialized.AsObservable(); }
    bool IsInitialized() const override;

    void Initialize() override;
    void Dispose() override;

private:
    void UpdateCheckInit();

    engine::Scheduler &_scheduler;
    engine::Subject<engine::Unit> _onInitialized;
    engine::CallHandle _updateCheck;
    engine::CompositeDisposable _disposables;
};

} // namespace game
