#include "game/battle/ballista/BallistaCooldown.h"

#include "game/buildings/components/OcBallista.h"
#include "game/core/ecs/GameEntity.h"

namespace game {

bool IsBallistaOffCooldown(const OcBallista &ballista, const DateTime &utcNow, int64_t &leftTicks) {
    const int64_t end =
        ballista.LastUsedTime().Ticks() + static_cast<int64_t>(ballista.CooldownSeconds) * DateTime::kTicksPerSecond;
    leftTicks = end - utcNow.Ticks();
    return end < utcNow.Ticks();
}

void FormatBallistaCooldown(int64_t leftTicks, std::string &text) {
    // The span's own components, as a time span writes them: truncated
    // towards zero, without a sign.
    int64_t seconds = leftTicks / DateTime::kTicksPerSecond;
    if (seconds < 0)
        seconds = -seconds;
    const auto minutes = static_cast<int>(seconds / 60 % 60);
    const auto rest = static_cast<int>(seconds % 60);
    // Written in place so the per-frame canvas keeps its buffer.
    text.resize(5);
    text[0] = static_cast<char>('0' + minutes / 10);
    text[1] = static_cast<char>('0' + minutes % 10);
    text[2] = ':';
    text[3] = static_cast<char>('0' + rest / 10);
    text[4] = static_cast<char>('0' + rest % 10);
}

} // namespace game
