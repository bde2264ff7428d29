#pragma once
// Whether the device reports any network reachability; the platform answers.

namespace game {

class INetworkReachability {
public:
    virtual ~INetworkReachability() = default;
    virtual bool IsReachable() const = 0;
};

} // namespace game
