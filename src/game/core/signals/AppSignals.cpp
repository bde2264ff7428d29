/*
 * Declares the application-wide signals on a bus and renders an analytics event as text.
 */
#include "game/core/signals/AppSignals.h"

#include "engine/signals/SignalBus.h"

namespace game {

// An event "buy" with the single pair id and 5 gives "EventName: buy, EventData: id=5".
std::string SignalAnalyticsCustomSend::ToString() const {
    return "EventName: " + EventName + ", EventData: " + EventData.ToText();
}

void DeclareAppSignals(engine::SignalBus &bus) {
    bus.Declare<SignalSaveGame>();
    bus.Declare<SignalButtonClick>();
    bus.Declare<SignalShowView>();
    bus.Declare<SignalHideView>();
    bus.Declare<SignalHideAllUi>();
    bus.Declare<SignalRestoreHiddenUi>();
    bus.Declare<SignalPlaySoundFx>();
    bus.Declare<SignalAnalyticsCustomSend>();
    bus.Declare<SignalShowInterstitial>();
    bus.Declare<SignalShowRewarded>();
}

} // namespace game
