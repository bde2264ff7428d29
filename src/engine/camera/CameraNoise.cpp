/*
 * Builds six independent wobble channels from one seed and samples them at a given time. Sampling
 * changes no state, so the same seed and time give the same result.
 */
#include "engine/camera/CameraNoise.h"

#include <cmath>
#include <numbers>
#include <random>

namespace engine {
namespace {

// Octaves a little off whole multiples so the sum never repeats quickly.
constexpr std::array<float, 3> kOctaves{1.0f, 2.13f, 4.37f};
constexpr std::array<float, 3> kWeights{1.0f, 0.5f, 0.25f};

} // namespace

CameraNoise::CameraNoise(uint64_t seed) {
    Reseed(seed);
}

void CameraNoise::Reseed(uint64_t seed) {
    std::mt19937_64 generator(seed);
    std::uniform_real_distribution<float> spread(0.7f, 1.3f);
    std::uniform_real_distribution<float> phase(0.0f, 2.0f * std::numbers::pi_v<float>);
    for (Channel &channel : _channels) {
        for (size_t i = 0; i < channel.size(); ++i) {
            // The random factor separates the channels: the second wave lands between about 1.49
            // and 2.77. Frequency is drawn before phase from one generator, so reordering the
            // draws changes what every seed produces.
            channel[i].frequency = kOctaves[i] * spread(generator);
            channel[i].phase = phase(generator);
            channel[i].weight = kWeights[i];
        }
    }
}

float CameraNoise::SampleChannel(const Channel &channel, double time) const {
    // Double precision keeps the waves smooth after hours of play.
    double sum = 0.0;
    double weights = 0.0;
    for (const Wave &wave : channel) {
        sum += wave.weight * std::sin(2.0 * std::numbers::pi * wave.frequency * time + wave.phase);
        weights += wave.weight;
    }
    // Dividing by the weight sum, 1.75, keeps the result within -1..1 even when all waves peak
    // together.
    return static_cast<float>(sum / weights);
}

void CameraNoise::Sample(double time, glm::vec3 &position, glm::vec3 &rotation) const {
    for (int axis = 0; axis < 3; ++axis) {
        position[axis] = SampleChannel(_channels[static_cast<size_t>(axis)], time);
        // Channels 0 to 2 drive position and 3 to 5 rotation.
        rotation[axis] = SampleChannel(_channels[static_cast<size_t>(axis) + 3], time);
    }
}

} // namespace engine
