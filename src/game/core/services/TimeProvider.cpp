/*
 * Reads frame times and UTC from the kernel on every call and converts UTC to a tick-based
 * DateTime.
 */
#include "game/core/services/TimeProvider.h"

#include "engine/kernel/Kernel.h"

#include <chrono>

namespace game {
namespace {

constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

} // namespace

float TimeProvider::DeltaTime() const {
    return _kernel.GetTime().DeltaTime();
}

float TimeProvider::FixedDeltaTime() const {
    return _kernel.GetTime().FixedDeltaTime();
}

DateTime TimeProvider::GetUtcTime() const {
    // A tick is 100 ns, so 2 seconds since the epoch add 20,000,000.
    const auto since = std::chrono::duration_cast<Ticks>(_kernel.UtcNow().time_since_epoch());
    return DateTime(kUnixEpochTicks + since.count(), DateTimeKind::Utc);
}

} // namespace game
