#pragma once
// The store purchasing service as the game calls it: static operations over
// one local store, which the app shell sets up and drives each frame, and
// which tests reset and script.

#include "sdk/store/LocalStore.h"

namespace sdk {

class Store {
public:
    static ProductCatalog LoadDefaultCatalog() { return Local().LoadDefaultCatalog(); }
    static void Initialize(IStoreListener &listener, const ConfigurationBuilder &configuration) {
        Local().Initialize(listener, configuration);
    }
    static void InitializeOnlineServices(const std::string &environmentName, std::function<void()> onSuccess,
                                         std::function<void(const std::string &)> onFailure) {
        Local().InitializeOnlineServices(environmentName, std::move(onSuccess), std::move(onFailure));
    }
    static void Detach(IStoreListener &listener) { Local().Detach(listener); }
    static bool IsEditor() { return Local().IsEditor(); }

    // The store behind the calls; until the first Reset it keeps no state
    // across processes and sells the shipped catalogue.
    static LocalStore &Local();
    // A fresh store with these settings (a new process, as far as it knows).
    static LocalStore &Reset(LocalStoreSettings settings);
    // The shipped catalogue and a data folder, with the default script.
    static LocalStoreSettings DefaultSettings(const std::string &dataFolder = {});
};

} // namespace sdk
