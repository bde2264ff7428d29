#include "engine/scene/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937_64 &Generator() {
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}

} // namespace

void Random::Seed(uint64_t seed) {
    Generator().seed(seed);
}

uint64_t Random::Next() {
    return Generator()();
}

float Random::Value() {
    // 24 bits give every float in [0, 1) an equal step.
    return static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

// Rejection from the enclosing square and cube keeps the spread uniform; a
// point is kept after about 1.3 and 1.9 tries on average.
glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        const glm::vec2 point(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (point.x * point.x + point.y * point.y < 1.0f)
            return point;
    }
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        const glm::vec3 point(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (point.x * point.x + point.y * point.y + point.z * point.z < 1.0f)
            return point;
    }
}

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

std::string NewGuid() {
    uint64_t hi = Random::Next();
    uint64_t lo = Random::Next();
    hi = (hi & ~0xF000ull) | 0x4000ull;                        // version 4
    lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull; // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    auto put = [&](uint64_t bits, int nibbles) {
        for (int i = nibbles - 1; i >= 0; --i)
            text += kHex[(bits >> (i * 4)) & 0xF];
    };
    put(hi >> 32, 8);
    text += '-';
    put(hi >> 16, 4);
    text += '-';
    put(hi, 4);
    text += '-';
    put(lo >> 48, 4);
    text += '-';
    put(lo, 12);
    return text;
}

bool IsGuid(std::string_view text) {
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool isHyphenSpot = i == 8 || i == 13 || i == 18 || i == 23;
        if (isHyphenSpot ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

} // namespace engine
