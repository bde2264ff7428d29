#pragma once
// The shipped main level under the program's own scopes, for shots: skipped
// where there is no offscreen window to render into.

#include "game/buildings/ShippedLevelFixture.h"
#include "game/screens/support/ScreenShot.h"

#include <gtest/gtest.h>

#include <string>

namespace shipped_test {

class ShippedLevelShot : public ShippedLevel {
protected:
    void SetUp() override {
        std::string error;
        if (!screens_test::ScreenShot::Available(error))
            GTEST_SKIP() << "no offscreen window: " << error;
        ShippedLevel::SetUp();
    }
};

} // namespace shipped_test
