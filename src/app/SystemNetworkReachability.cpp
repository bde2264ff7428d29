/*
 * Asks the system for its interface list afresh on every call and stops at the first match; a
 * failed query counts as unreachable.
 */
#include "app/SystemNetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace app {

bool SystemNetworkReachability::IsReachable() const {
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool isReachable = false;
    for (ifaddrs *entry = list; entry != nullptr && !isReachable; entry = entry->ifa_next) {
        const bool isUp = (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_RUNNING) != 0;
        const bool isLoopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        // An interface can be listed without an address, so ifa_addr may be null.
        isReachable = isUp && !isLoopback && entry->ifa_addr != nullptr;
    }
    freeifaddrs(list);
    return isReachable;
}

} // namespace app
