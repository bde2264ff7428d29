#pragma once
// How the crowd steers an agent by its avoidance priority. Apart from NavWorld
// so that the benchmark's raw crowd can steer exactly as ours does.

#include <DetourCrowd.h>

namespace engine::NavSteering {

inline constexpr int kPriorityBands = DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS;

// The band of a priority 0-99 (lower matters more); a crowd holds one set of
// avoidance settings per band.
int BandOf(int priority);
dtObstacleAvoidanceParams AvoidanceFor(int band);
float SeparationFor(int band);

} // namespace engine::NavSteering
