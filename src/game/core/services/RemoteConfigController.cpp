/*
 * Polls the SDK's ready state and turns the first positive answer into a single event. Initialize
 * starts the polling only if the SDK is not ready yet.
 */
#include "game/core/services/RemoteConfigController.h"

#include "sdk/vexolt/Vexolt.h"

#include "engine/kernel/Log.h"

namespace game {
namespace {
constexpr const char *kOwner = "RemoteConfigController";
}

bool RemoteConfigController::IsInitialized() const {
    return sdk::Vexolt::isInitialized();
}

void RemoteConfigController::Initialize() {
    const bool isInitialized = sdk::Vexolt::isInitialized();
    engine::Log::InfoF(kOwner, "Initialize IsInitialized = {0}", isInitialized);
    if (isInitialized)
        return;
    _updateCheck = _scheduler.EveryUpdate([this] { UpdateCheckInit(); });
    // The composite holds a handle to the polling, so Dispose stops it even if the SDK never
    // becomes ready.
    _disposables.Add(std::make_shared<engine::CallHandle>(_updateCheck));
}

void RemoteConfigController::UpdateCheckInit() {
    if (!sdk::Vexolt::isInitialized())
        return;
    // Cancelled before raising, so the event cannot be repeated on the next frame.
    _updateCheck.Cancel();
    engine::Log::Info(kOwner, "UpdateCheckInit IsInitialized");
    _onInitialized.OnNext();
    _onInitialized.OnCompleted();
}

void RemoteConfigController::Dispose() {
    _disposables.Dispose();
}

} // namespace game
