#pragma once
// Calendar moments and durations in 100-nanosecond ticks, with the same calendar, 64-bit binary
// form and text forms as the .NET DateTime that the game's stored moments come from.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Whether a moment is in UTC, in the device's local time, or says nothing about it.
enum class DateKind { Unspecified, Utc, Local };

// A signed duration in ticks of 100 ns.
class TimeSpan {
  public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    // The zero span.
    constexpr TimeSpan() = default;

    // A span of exactly this many ticks.
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    // A span of these seconds, rounded to the nearest tick (saturates at the int64 range).
    static TimeSpan FromSeconds(double seconds);
    // A span of these minutes, rounded to the nearest tick.
    static TimeSpan FromMinutes(double minutes);
    // A span of these hours, rounded to the nearest tick.
    static TimeSpan FromHours(double hours);
    // A span of these days, rounded to the nearest tick.
    static TimeSpan FromDays(double days);
    // The zero span.
    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    // The longest negative span.
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
    // The longest positive span.
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }

    // Length in ticks.
    constexpr int64_t Ticks() const { return ticks_; }
    // Whole days (truncated toward zero; the sign follows the span).
    int Days() const;
    // Hours part, -23 to 23.
    int Hours() const;
    // Minutes part, -59 to 59.
    int Minutes() const;
    // Seconds part, -59 to 59.
    int Seconds() const;
    // Milliseconds part, -999 to 999.
    int Milliseconds() const;
    // Whole length in days, with fraction.
    double TotalDays() const;
    // Whole length in hours, with fraction.
    double TotalHours() const;
    // Whole length in minutes, with fraction.
    double TotalMinutes() const;
    // Whole length in seconds, with fraction.
    double TotalSeconds() const;
    // Whole length in milliseconds, with fraction.
    double TotalMilliseconds() const;

    // Sum (saturates at the int64 range).
    TimeSpan operator+(TimeSpan other) const;
    // Difference (saturates at the int64 range).
    TimeSpan operator-(TimeSpan other) const;
    // The opposite span (MinValue negates to MaxValue).
    TimeSpan operator-() const;
    // Adds in place.
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    // Subtracts in place.
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    // Orders by length.
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // Constant text "[-][d.]hh:mm:ss[.fffffff]", e.g. "1.02:03:04" or "-00:00:01.5000000".
    std::string ToString() const;

  private:
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    int64_t ticks_ = 0;
};

// A moment from 0001-01-01 00:00:00 to 9999-12-31 23:59:59.9999999 of the proleptic Gregorian
// calendar, counted in ticks, with its kind. Comparisons and differences look at the ticks only,
// whatever the kinds.
class DateTime {
  public:
    static constexpr int64_t MinTicks = 0;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
    // Ticks of 1970-01-01 00:00:00.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    // 0001-01-01 00:00:00, Unspecified.
    constexpr DateTime() = default;
    // The given calendar moment; out-of-range fields give MinValue of that kind and a warning.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateKind kind = DateKind::Unspecified);
    // The given calendar moment, or nullopt when a field is out of range.
    static std::optional<DateTime> TryCreate(int year, int month, int day, int hour, int minute,
                                             int second, DateKind kind = DateKind::Unspecified);
    // The moment with these ticks, clamped into the valid range.
    static DateTime fromTicks(int64_t ticks, DateKind kind = DateKind::Unspecified);
    // 0001-01-01 00:00:00, Unspecified.
    static constexpr DateTime MinValue() { return DateTime(); }
    // 9999-12-31 23:59:59.9999999, Unspecified.
    static DateTime MaxValue() { return fromTicks(MaxTicks); }

    // True for years divisible by 4 except centuries not divisible by 400.
    static bool IsLeapYear(int year);
    // Number of days in the month (0 for a month outside 1 to 12).
    static int DaysInMonth(int year, int month);

    // Ticks since 0001-01-01 00:00:00.
    constexpr int64_t Ticks() const { return ticks_; }
    // The kind this moment was made with.
    constexpr DateKind Kind() const { return kind_; }
    // Calendar year, 1 to 9999.
    int Year() const;
    // Month, 1 to 12.
    int Month() const;
    // Day of the month, 1 to 31.
    int Day() const;
    // Hour, 0 to 23.
    int Hour() const;
    // Minute, 0 to 59.
    int Minute() const;
    // Second, 0 to 59.
    int Second() const;
    // Millisecond, 0 to 999.
    int Millisecond() const;
    // Day of the week, 0 = Sunday to 6 = Saturday.
    int DayOfWeek() const;
    // Day of the year, 1 to 366.
    int DayOfYear() const;
    // Midnight of the same day, same kind.
    DateTime Date() const;
    // Time since midnight.
    TimeSpan TimeOfDay() const;

    // These moments later; all Add operations clamp at MinValue and MaxValue.
    DateTime AddTicks(int64_t ticks) const;
    // This many seconds later, to the nearest tick.
    DateTime AddSeconds(double seconds) const;
    // This many minutes later, to the nearest tick.
    DateTime AddMinutes(double minutes) const;
    // This many hours later, to the nearest tick.
    DateTime AddHours(double hours) const;
    // This many days later, to the nearest tick.
    DateTime AddDays(double days) const;
    // This span later (clamped).
    DateTime operator+(TimeSpan span) const { return AddTicks(span.Ticks()); }
    // This span earlier (clamped).
    DateTime operator-(TimeSpan span) const;
    // Elapsed ticks from other to this, whatever the kinds.
    TimeSpan operator-(const DateTime& other) const;
    // Same ticks, whatever the kinds.
    constexpr bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    // Orders by ticks, whatever the kinds.
    constexpr std::strong_ordering operator<=>(const DateTime& o) const {
        return ticks_ <=> o.ticks_;
    }

    // This moment in the system time zone (Unspecified counts as UTC); clamps at the range ends.
    DateTime ToLocalTime() const;
    // This moment in UTC (Unspecified counts as local); clamps at the range ends.
    DateTime ToUniversalTime() const;

    // The 64-bit binary form: ticks for Unspecified, ticks | 2^62 for Utc, and for Local the
    // UTC-equivalent ticks | 2^63 (a negative number).
    int64_t ToBinary() const;
    // Reads the binary form (a local one comes back in today's local time zone), or nullopt
    // when the ticks are out of range.
    static std::optional<DateTime> TryFromBinary(int64_t data);
    // As TryFromBinary, but bad data gives MinValue and a warning.
    static DateTime FromBinary(int64_t data);

    // General date-and-time text "M/d/yyyy h:mm:ss tt", e.g. "12/23/2026 3:05:09 AM".
    std::string ToString() const;
    // Sortable text "YYYY-MM-DDTHH:MM:SS".
    std::string ToIso() const;
    // Reads the general text (date, optionally followed by "h:mm[:ss] AM/PM" or a 24-hour time)
    // or the ISO forms "YYYY-MM-DD[(T| )HH:MM[:SS[.fffffff]]][Z]". Text without Z is Local.
    static std::optional<DateTime> TryParse(std::string_view text);
    // Reads a signed decimal 64-bit integer (surrounding blanks allowed), nullopt on garbage.
    static std::optional<int64_t> parseInt64(std::string_view text);

  private:
    constexpr DateTime(int64_t ticks, DateKind kind, bool ambiguousDst)
        : ticks_(ticks), kind_(kind), ambiguousDst_(ambiguousDst) {}
    int64_t ticks_ = 0;
    DateKind kind_ = DateKind::Unspecified;
    // A local time in the repeated hour of a DST change that was read as the daylight one.
    bool ambiguousDst_ = false;
};

}  // namespace eng
