#pragma once
// Vibration feedback. Desktop has none: the null twin serves there and in
// tests, and the settings switch decides whether callers ask at all.

#include <vector>

namespace engine {

enum class HapticStrength { Light, Medium, Heavy };

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual bool IsSupported() const = 0;
    virtual void Vibrate(HapticStrength strength) = 0;
};

// Does nothing and remembers each request, so tests can read them.
class NullHaptics final : public IHaptics {
public:
    bool IsSupported() const override { return false; }
    void Vibrate(HapticStrength strength) override { _requests.push_back(strength); }
    const std::vector<HapticStrength> &Requests() const { return _requests; }

private:
    std::vector<HapticStrength> _requests;
};

} // namespace engine
