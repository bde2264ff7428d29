#pragma once
// Vibration feedback. Desktop has none: the null twin serves there and in
// tests. The settings switch authorises the kinds of feedback that may
// play; a request of a kind not authorised asks the device for nothing.

#include <vector>

namespace engine {

enum class HapticStrength { Light, Medium, Heavy };

// The kinds of feedback, as bits of one set.
enum HapticKinds : unsigned {
    HapticNone = 0,
    HapticControl = 1u << 0,
    HapticClip = 1u << 1,
    HapticContinuous = 1u << 2,
    HapticPreset = 1u << 3,
    HapticEmphasis = 1u << 4,
    HapticAll = HapticControl | HapticClip | HapticContinuous | HapticPreset | HapticEmphasis,
};

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual bool IsSupported() const = 0;
    // A preset pulse; dropped unless presets are authorised.
    virtual void Vibrate(HapticStrength strength) = 0;
    virtual void SetAuthorisedKinds(unsigned kinds) = 0;
    virtual unsigned AuthorisedKinds() const = 0;
};

// Does nothing and remembers each authorised request, so tests can read them.
class NullHaptics final : public IHaptics {
public:
    bool IsSupported() const override { return false; }
    void Vibrate(HapticStrength strength) override {
        if ((_kinds & HapticPreset) != 0)
            _requests.push_back(strength);
    }
    void SetAuthorisedKinds(unsigned kinds) override { _kinds = kinds; }
    unsigned AuthorisedKinds() const override { return _kinds; }
    const std::vector<HapticStrength> &Requests() const { return _requests; }

private:
    std::vector<HapticStrength> _requests;
    unsigned _kinds = HapticAll;
};

} // namespace engine
