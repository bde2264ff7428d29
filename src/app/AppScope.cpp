#include "app/AppScope.h"

#include "engine/di/Scope.h"
#include "engine/kernel/Kernel.h"
#include "engine/prefs/IPreferences.h"
#include "engine/signals/SignalBus.h"
#include "game/core/signals/AppSignals.h"

namespace app {

void BindPlatform(engine::Scope& scope, engine::Kernel& kernel, PlatformServices& services) {
    scope.Bind<engine::Kernel>().FromInstance(&kernel);
    scope.Bind<engine::Time>().FromInstance(&kernel.GetTime());
    scope.Bind<engine::IPreferences>().FromInstance(services.preferences.get());
    scope.Bind<engine::SignalBus>().AsSelf().FromMethod([](engine::Scope&) {
        auto bus = std::make_unique<engine::SignalBus>();
        game::DeclareAppSignals(*bus);
        return bus;
    });
}

} // namespace app
