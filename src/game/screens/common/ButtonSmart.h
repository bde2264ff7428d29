#pragma once
// A smart button whose action needs the internet (store purchases).

#include "game/screens/common/ButtonSmartBase.h"

namespace game {

class ButtonSmart : public ButtonSmartBase {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    // Carrier or local network, as the device reports it.
    bool CanActivate() override { return HasInternet(); }
};

} // namespace game
