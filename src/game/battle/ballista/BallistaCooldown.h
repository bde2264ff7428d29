#pragma once
// The ballista's cooldown: when its last use plus the cooldown has passed,
// and the remaining time as its canvas writes it.

#include "game/core/save/DateTime.h"

#include <cstdint>
#include <string>

namespace game {

class OcBallista;

// Off cooldown exactly when the end lies before `utcNow`; `leftTicks` is
// end - now, negative once over.
bool IsBallistaOffCooldown(const OcBallista &ballista, const DateTime &utcNow, int64_t &leftTicks);

// "mm:ss" of the span: minutes and seconds, two digits each, hours dropped.
void FormatBallistaCooldown(int64_t leftTicks, std::string &text);

} // namespace game
