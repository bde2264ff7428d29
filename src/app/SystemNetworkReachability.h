#pragma once
// Network reachability as the operating system reports it: any interface
// that is up, not the loopback, and has an address.

#include "game/core/services/INetworkReachability.h"

namespace app {

class SystemNetworkReachability final : public game::INetworkReachability {
public:
    bool IsReachable() const override;
};

} // namespace app
