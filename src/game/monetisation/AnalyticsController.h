#pragma once
// Placeholder without logic; monetisation replaces it.

#include "game/monetisation/IAnalyticsController.h"

namespace game {

class AnalyticsController : public IAnalyticsController {};

} // namespace game
