/*
 * Holds the one OfflineVexolt behind the static calls, built with the default settings on first
 * use or replaced by Reset.
 */
#include "sdk/vexolt/Vexolt.h"

#include <memory>

namespace sdk {
namespace {

std::unique_ptr<OfflineVexolt> &Slot() {
    static std::unique_ptr<OfflineVexolt> instance;
    return instance;
}

} // namespace

OfflineVexolt &Vexolt::Offline() {
    if (!Slot())
        Slot() = std::make_unique<OfflineVexolt>(DefaultSettings());
    return *Slot();
}

OfflineVexolt &Vexolt::Reset(OfflineSettings settings) {
    // The new instance is complete before the old one is destroyed, which ends the validity of
    // references Offline returned earlier.
    Slot() = std::make_unique<OfflineVexolt>(std::move(settings));
    return *Slot();
}

OfflineSettings Vexolt::DefaultSettings(const std::string &dataFolder) {
    OfflineSettings settings;
    settings.contentFolder = std::string(CASTLE_CONTENT_DIR) + "/sdk";
    settings.dataFolder = dataFolder;
    return settings;
}

} // namespace sdk
