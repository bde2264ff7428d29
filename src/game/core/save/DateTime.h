#pragma once
// A calendar instant in 100-ns ticks since 0001-01-01T00:00:00, with a kind
// that says whether it is UTC, local time or unspecified. This is the form
// the saved game stores its instants in.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = kTicksPerSecond * 86'400;
    // 9999-12-31T23:59:59.9999999
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

    // The zero date-time: year 1, unspecified kind.
    constexpr DateTime() = default;
    constexpr DateTime(int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {}

    // From calendar parts; `fractionTicks` is the sub-second part in ticks.
    // Parts must form a real date between years 1 and 9999.
    static DateTime FromParts(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind,
                              int64_t fractionTicks = 0);
    static DateTime UtcNow();

    int64_t Ticks() const { return _ticks; }
    DateTimeKind Kind() const { return _kind; }

    // Conversions between UTC and the machine's local time zone.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // ISO 8601 round-trip text: "yyyy-MM-ddTHH:mm:ss", the fraction without
    // trailing zeros when not zero, then "Z", "+hh:mm"/"-hh:mm" or nothing.
    std::string ToRoundTripString() const;
    // Reads the round-trip text; "Z" gives UTC, an offset is converted to
    // local time, no suffix gives unspecified. None when it is not that form.
    static std::optional<DateTime> ParseRoundTrip(std::string_view text);

    // Text for log lines: "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;

    bool operator==(const DateTime &other) const = default;

private:
    int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

} // namespace game
