#pragma once
// The router from the game's analytics events to the SDK's tracking calls.

namespace game {

struct SignalAnalyticsCustomSend;

class IAnalyticsController {
public:
    virtual ~IAnalyticsController() = default;

    // Tracks the event when its name is known, else drops it.
    virtual void SendCustomEvent(const SignalAnalyticsCustomSend &signal) = 0;
};

} // namespace game
