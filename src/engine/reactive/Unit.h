#pragma once
// The value of a stream whose events carry no data.

namespace engine {

struct Unit {
    friend constexpr bool operator==(Unit, Unit) { return true; }
};

} // namespace engine
