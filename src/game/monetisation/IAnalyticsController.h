#pragma once
// Placeholder: the router from analytics events to the SDK's tracking calls.

namespace game {

class IAnalyticsController {
public:
    virtual ~IAnalyticsController() = default;
};

} // namespace game
