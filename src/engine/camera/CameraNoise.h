#pragma once
// Smooth, repeatable wobble for cameras: six channels (three for position,
// three for rotation), each a sum of three sine waves whose frequencies and
// phases come from a seed. Every channel stays within -1..1.

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace engine {

class CameraNoise {
public:
    explicit CameraNoise(uint64_t seed = 1);

    void Reseed(uint64_t seed);
    // The channels at `time`; one unit of time is about one wobble.
    void Sample(double time, glm::vec3 &position, glm::vec3 &rotation) const;

private:
    struct Wave {
        float frequency = 1.0f;
        float phase = 0.0f;
        float weight = 1.0f;
    };
    using Channel = std::array<Wave, 3>;

    float SampleChannel(const Channel &channel, double time) const;

    std::array<Channel, 6> _channels;
};

} // namespace engine
