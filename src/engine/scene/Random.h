#pragma once
// Seedable random numbers and GUID text for game code. One generator serves
// the main thread; tests seed it for repeatable runs.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform in [min, max) for floats.
    static float Range(float min, float max);
    // Uniform in [min, max) for ints; returns min when max <= min.
    static int Range(int min, int max);
    static float Value(); // [0, 1)
    // Uniform over the disc and the ball of radius 1 (boundary excluded).
    static glm::vec2 InsideUnitCircle();
    static glm::vec3 InsideUnitSphere();
    static uint64_t Next();
};

// A new random GUID (version 4) as 36 lower-case characters, 8-4-4-4-12.
std::string NewGuid();
// True for text of that form: 36 characters, lower-case hex digits in groups
// of 8-4-4-4-12 joined by hyphens (any version or variant).
bool IsGuid(std::string_view text);

} // namespace engine
