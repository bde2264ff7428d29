/*
 * Holds a moment as a count of 100-nanosecond ticks since 0001-01-01 plus a kind (UTC, local or
 * unspecified), and converts it between zones and to and from text. Split turns ticks into
 * calendar fields for the formatters, and FromParts does the reverse for the parser. Both go
 * through day counts relative to 1970. Zone offsets come from the C library at the moment in
 * question, so daylight saving is respected, and converted values are clamped to the valid tick
 * range.
 */
#include "game/core/save/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace game {
namespace {

// The same distance as the day count below: 719162 days * 86400 seconds * 10000000 ticks.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr int64_t kDaysFrom0001To1970 = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before. The leap
    // day then comes last and does not shift the months before it.
    y -= m <= 2;
    // Rounds down for negative years too, which keeps yoe within 0 to 399. An era is 400 years, or
    // 146097 days, after which the calendar repeats.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // (153 * n + 2) / 5 gives the days before month n counted from March: January is n = 10, and
    // 1532 / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day number of 1970-01-01 counted from 0000-03-01. For that date era is 4, yoe
    // 369 and doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

// The inverse of DaysFromCivil: day 0 gives doe 135080, yoe 369, doy 306 and mp 10, which is
// January 1, and the year goes from 1969 to 1970.
Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365, so that the last day of a leap year does not
    // spill into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

struct Parts {
    Civil date;
    int hour;
    int minute;
    int second;
    int64_t fraction;
};

// Expects ticks of 0 or more; the remainders of a negative count would be negative too. A rest of
// 3723 seconds splits into 1 hour, 62 % 60 = 2 minutes and 3 seconds.
Parts Split(int64_t ticks) {
    int64_t days = ticks / DateTime::kTicksPerDay;
    int64_t rest = ticks % DateTime::kTicksPerDay;
    Parts parts{};
    parts.date = CivilFromDays(days - kDaysFrom0001To1970);
    parts.fraction = rest % DateTime::kTicksPerSecond;
    int64_t seconds = rest / DateTime::kTicksPerSecond;
    parts.hour = static_cast<int>(seconds / 3600);
    parts.minute = static_cast<int>(seconds / 60 % 60);
    parts.second = static_cast<int>(seconds % 60);
    return parts;
}

int64_t ClampTicks(int64_t ticks) {
    return ticks < 0 ? 0 : (ticks > DateTime::kMaxTicks ? DateTime::kMaxTicks : ticks);
}

// The local zone's offset from UTC, in seconds, at a UTC instant.
int64_t LocalOffsetAtUtc(int64_t utcTicks) {
    // localtime_r is not required to read the time zone setting itself, so it is loaded first.
    tzset();
    std::time_t seconds = static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / DateTime::kTicksPerSecond);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return 0;
    return local.tm_gmtoff;
}

// The local zone's offset from UTC, in seconds, at a local wall-clock time.
int64_t LocalOffsetAtLocal(int64_t localTicks) {
    tzset();
    Parts parts = Split(localTicks);
    std::tm wall{};
    wall.tm_year = parts.date.year - 1900;
    wall.tm_mon = parts.date.month - 1;
    wall.tm_mday = parts.date.day;
    wall.tm_hour = parts.hour;
    wall.tm_min = parts.minute;
    wall.tm_sec = parts.second;
    // Lets mktime work out whether daylight saving applies; 0 would have it read a summer time as
    // standard time.
    wall.tm_isdst = -1;
    if (mktime(&wall) == static_cast<std::time_t>(-1))
        return 0;
    return wall.tm_gmtoff;
}

// Reads exactly `count` digits. `pos` moves only on success, but `value` may be left partly built
// on failure.
bool ReadDigits(std::string_view text, size_t &pos, size_t count, int &value) {
    if (pos + count > text.size())
        return false;
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    return true;
}

bool Expect(std::string_view text, size_t &pos, char c) {
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

} // namespace

// Does no range checks; ParseRoundTrip validates the fields before it calls this.
DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind,
                             int64_t fractionTicks) {
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysFrom0001To1970;
    int64_t seconds = static_cast<int64_t>(hour) * 3600 + minute * 60 + second;
    return DateTime(days * kTicksPerDay + seconds * kTicksPerSecond + fractionTicks, kind);
}

DateTime DateTime::UtcNow() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(since).count();
    return DateTime(kUnixEpochTicks + ticks, DateTimeKind::Utc);
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc)
        return *this;
    // A time of unspecified kind is converted as local time, the zone a bare clock reading belongs to.
    return DateTime(ClampTicks(_ticks - LocalOffsetAtLocal(_ticks) * kTicksPerSecond), DateTimeKind::Utc);
}

// A time of unspecified kind is taken as UTC here, whereas ToUniversalTime takes it as local, so
// converting one there and back need not return the same ticks.
DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local)
        return *this;
    return DateTime(ClampTicks(_ticks + LocalOffsetAtUtc(_ticks) * kTicksPerSecond), DateTimeKind::Local);
}

std::string DateTime::ToRoundTripString() const {
    Parts p = Split(_ticks);
    char buffer[48];
    int length = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", p.date.year, p.date.month,
                               p.date.day, p.hour, p.minute, p.second);
    std::string text(buffer, static_cast<size_t>(length));
    if (p.fraction != 0) {
        // Padded to seven digits so the leading zeros count: 1200 ticks give "0001200", trimmed to
        // ".00012". The fraction is not 0, so the trimming stops at some digit.
        std::snprintf(buffer, sizeof buffer, "%07lld", static_cast<long long>(p.fraction));
        std::string digits(buffer);
        while (digits.back() == '0')
            digits.pop_back();
        text += '.';
        text += digits;
    }
    if (_kind == DateTimeKind::Utc) {
        text += 'Z';
    } else if (_kind == DateTimeKind::Local) {
        // Worked out from the ticks, since the value stores no offset. The sign is taken before
        // the hours and minutes are split, so -30 minutes prints as "-00:30".
        int64_t offset = LocalOffsetAtLocal(_ticks) / 60;
        char sign = offset < 0 ? '-' : '+';
        if (offset < 0)
            offset = -offset;
        std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", sign, static_cast<int>(offset / 60),
                      static_cast<int>(offset % 60));
        text += buffer;
    }
    return text;
}

// The suffix decides the kind: none gives unspecified, "Z" gives UTC, and an offset gives local
// time. The last keeps the instant but not the written offset, because the value is moved to this
// machine's zone.
std::optional<DateTime> DateTime::ParseRoundTrip(std::string_view text) {
    size_t pos = 0;
    int year, month, day, hour, minute, second;
    if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, day) || !Expect(text, pos, 'T') ||
        !ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, minute) ||
        !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, second)) {
        return std::nullopt;
    }
    // The month is checked before DaysInMonth uses it as an index.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59) {
        return std::nullopt;
    }
    int64_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        size_t digits = 0;
        // Each digit is worth a tenth of the one before: ".25" adds 2 * 1000000 and 5 * 100000, or
        // 2500000 ticks.
        int64_t scale = kTicksPerSecond;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Digits past the tick resolution are dropped.
            if (scale > 1) {
                scale /= 10;
                fraction += (text[pos] - '0') * scale;
            }
            ++pos;
            ++digits;
        }
        if (digits == 0)
            return std::nullopt;
    }
    DateTime value = FromParts(year, month, day, hour, minute, second, DateTimeKind::Unspecified, fraction);
    if (pos == text.size())
        return value;
    if (text[pos] == 'Z' && pos + 1 == text.size())
        return DateTime(value._ticks, DateTimeKind::Utc);
    if (text[pos] != '+' && text[pos] != '-')
        return std::nullopt;
    int sign = text[pos] == '-' ? -1 : 1;
    ++pos;
    int offsetHours = 0, offsetMinutes = 0;
    if (!ReadDigits(text, pos, 2, offsetHours))
        return std::nullopt;
    // The minutes are optional, and so is their colon: "+02", "+0200" and "+02:00" mean the same.
    if (pos < text.size()) {
        if (text[pos] == ':')
            ++pos;
        if (!ReadDigits(text, pos, 2, offsetMinutes))
            return std::nullopt;
    }
    if (pos != text.size() || offsetHours > 14 || offsetMinutes > 59)
        return std::nullopt;
    // Subtracting the offset gives UTC: 12:00 at "+02:00" is 10:00, and 12:00 at "-01:30" is
    // 13:30.
    int64_t offsetTicks = sign * (static_cast<int64_t>(offsetHours) * 3600 + offsetMinutes * 60) * kTicksPerSecond;
    DateTime utc(ClampTicks(value._ticks - offsetTicks), DateTimeKind::Utc);
    return utc.ToLocalTime();
}

// Month, day, year and a 24-hour time. The fraction and the kind are left out, and ParseRoundTrip
// does not accept this form, so it cannot restore a value.
std::string DateTime::ToString() const {
    Parts p = Split(_ticks);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", p.date.month, p.date.day, p.date.year, p.hour,
                  p.minute, p.second);
    return buffer;
}

} // namespace game
