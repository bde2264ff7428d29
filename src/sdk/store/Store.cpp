/*
 * Holds the process's one LocalStore, built with the default settings on first use unless Reset
 * has put one in place.
 */
#include "sdk/store/Store.h"

#include <memory>

namespace sdk {
namespace {

std::unique_ptr<LocalStore> &Slot() {
    static std::unique_ptr<LocalStore> instance;
    return instance;
}

} // namespace

LocalStore &Store::Local() {
    if (!Slot())
        Slot() = std::make_unique<LocalStore>(DefaultSettings());
    return *Slot();
}

LocalStore &Store::Reset(LocalStoreSettings settings) {
    // The new store is built before the old one is destroyed, which ends references taken earlier.
    Slot() = std::make_unique<LocalStore>(std::move(settings));
    return *Slot();
}

LocalStoreSettings Store::DefaultSettings(const std::string &dataFolder) {
    LocalStoreSettings settings;
    settings.catalogPath = std::string(CASTLE_CONTENT_DIR) + "/sdk/store_catalog.json";
    settings.dataFolder = dataFolder;
    return settings;
}

} // namespace sdk
