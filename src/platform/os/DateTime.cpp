/*
 * Turns calendar fields, text and 64-bit stored numbers into one tick count since 0001-01-01 and
 * back. Moments keep their ticks between MinTicks and MaxTicks: sums saturate at the int64 range
 * and are then clamped, so the field getters can divide without minding the sign. Parsing scans
 * text into fields and leaves the range checks to TryCreate. Conversions between local time and
 * UTC call refreshZone first and then ask the C library for offsets; a flag on the moment tells
 * the two passes of a repeated hour apart.
 */
#include "platform/os/DateTime.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

#include "platform/os/Log.h"

namespace eng {
namespace {

// Flags of the 64-bit binary form.
constexpr uint64_t KindUtcFlag = 0x4000000000000000ULL;
constexpr uint64_t KindLocalFlag = 0x8000000000000000ULL;
// The low 62 bits hold the ticks. MaxTicks is below 2^62, so a valid tick count never touches the
// two kind bits.
constexpr uint64_t TicksMask = 0x3FFFFFFFFFFFFFFFULL;
// 2^62, one more than TicksMask; ToBinary adds it to negative local ticks and TryFromBinary takes
// it off again.
constexpr int64_t TicksCeiling = 0x4000000000000000LL;

// Days of the year before each month, common years first, leap years second. The 13th entry is the
// length of the year: it gives December its length in DaysInMonth and ends the month search in
// civilFromDays.
constexpr int DaysBeforeMonth[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};

int64_t clampTicks(int64_t t) {
    if (t < DateTime::MinTicks) return DateTime::MinTicks;
    if (t > DateTime::MaxTicks) return DateTime::MaxTicks;
    return t;
}

// A sum can only overflow when both operands have the same sign, so the sign of b alone tells
// which end was passed.
int64_t saturatingAdd(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
    return r;
}

// Here the direction is reversed: taking away a negative b overflows upward.
int64_t saturatingSub(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? INT64_MAX : INT64_MIN;
    return r;
}

// value * scale rounded to the nearest tick, saturating; NaN counts as zero.
int64_t toTicks(double value, int64_t scale) {
    if (std::isnan(value)) return 0;
    const double t = std::round(value * double(scale));
    // Casting a double outside the int64 range is undefined behaviour, so both ends, infinities
    // included, are caught before the cast.
    if (t >= 9223372036854775807.0) return INT64_MAX;  // this literal is 2^63 as a double
    if (t <= -9223372036854775807.0) return INT64_MIN;
    return static_cast<int64_t>(t);
}

// Division that rounds down instead of toward zero, for a positive or negative divisor: -1 /
// 10'000'000 is 0 in C++, but -1 here.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days since 0001-01-01 of a valid date.
int64_t daysFromCivil(int year, int month, int day) {
    // The years before this one each give 365 days plus their leap days. For 2024-03-01, y is
    // 2023: 738395 + 505 - 20 + 5 = 738885, plus 60 days before March in a leap year, gives
    // 738945.
    const int64_t y = year - 1;
    const int leap = DateTime::IsLeapYear(year) ? 1 : 0;
    return y * 365 + y / 4 - y / 100 + y / 400 + DaysBeforeMonth[leap][month - 1] + day - 1;
}

struct Civil {
    int year;
    int month;
    int day;
    int dayOfYear;  // 0-based
};

// Inverse of daysFromCivil for n >= 0: peels off whole blocks of 400, 100, 4 and 1 years (146097,
// 36524, 1461 and 365 days), then finds the month in the table.
Civil civilFromDays(int64_t n) {
    const int64_t y400 = n / 146097;
    n -= y400 * 146097;
    int64_t y100 = n / 36524;
    // The last day of a 400-year block divides to a fifth century, and the last day of a leap year
    // to a fifth year, so both quotients are capped at 3. Day 146096 gives y100 = 4, capped to 3,
    // then y4 = 24 and y1 = 4, capped to 3, leaving n = 365: December 31 of year 400. Without the
    // caps it would land in year 401.
    if (y100 == 4) y100 = 3;
    n -= y100 * 36524;
    const int64_t y4 = n / 1461;
    n -= y4 * 1461;
    int64_t y1 = n / 365;
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    Civil c{};
    c.year = int(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    c.dayOfYear = int(n);
    const int* table = DaysBeforeMonth[DateTime::IsLeapYear(c.year) ? 1 : 0];
    // Ends at 12 at the latest, because n is below the year length in table[12].
    int m = 1;
    while (n >= table[m]) ++m;
    c.month = m;
    c.day = int(n - table[m - 1]) + 1;
    return c;
}

// --- system time zone -------------------------------------------------------------------------

struct ZoneOffset {
    int64_t ticks;  // local minus UTC
    bool dst;
};

// Reads the system time zone again before a conversion: at once when TZ changed, else at
// most once a second, since tzset() looks at the zone file on every call and the game asks
// for the local time every frame.
void refreshZone() {
    static std::mutex mutex;
    static bool done = false, hadTz = false;
    static std::string tz;
    static std::chrono::steady_clock::time_point last;
    std::lock_guard lock(mutex);
    const char* now = std::getenv("TZ");
    const auto t = std::chrono::steady_clock::now();
    // Setting, clearing or changing TZ is noticed at once, since both its presence and its text
    // are compared. The steady clock keeps the one-second limit independent of changes to the
    // system time.
    if (done && (now != nullptr) == hadTz && (!now || tz == now) &&
        t - last < std::chrono::seconds(1))
        return;
    tzset();
    done = true;
    hadTz = now != nullptr;
    tz = now ? now : "";
    last = t;
}

// Offset of the system time zone at a UTC instant. refreshZone() must have run.
ZoneOffset offsetAtUtc(int64_t utcTicks) {
    // Rounded down so that a fraction of a second before 1970 belongs to the second that contains
    // it, not to the one after.
    const std::time_t t = static_cast<std::time_t>(
        floorDiv(utcTicks - DateTime::UnixEpochTicks, TimeSpan::TicksPerSecond));
    std::tm lt{};
    // A moment the C library can't break down counts as UTC.
    if (!localtime_r(&t, &lt)) return {0, false};
    // Read before timegm, which may rewrite the fields of lt, tm_isdst included.
    const bool dst = lt.tm_isdst > 0;
    // Reading the local fields as if they were UTC makes the difference to t the offset: two hours
    // east of UTC, t = 0 shows as 02:00, asUtc is 7200 and the offset is 7200 seconds.
    const std::time_t asUtc = timegm(&lt);
    return {int64_t(asUtc - t) * TimeSpan::TicksPerSecond, dst};
}

// Offset that applies to a local wall time. In the repeated hour of a change the standard
// offset is used unless preferDst; in the skipped hour, the standard offset.
ZoneOffset offsetAtLocal(int64_t localTicks, bool preferDst, bool* ambiguous = nullptr) {
    if (ambiguous) *ambiguous = false;
    // The wall time is not an instant yet, so the offsets a day to either side serve as
    // candidates; a day is more than a zone's distance from UTC, so the two samples enclose the
    // real instant.
    const ZoneOffset before = offsetAtUtc(localTicks - TimeSpan::TicksPerDay);
    const ZoneOffset after = offsetAtUtc(localTicks + TimeSpan::TicksPerDay);
    // A candidate fits when the instant it leads to really has that offset. If clocks go from +1h
    // to +2h at 02:00, then 02:30 fits neither: +1h leads to 01:30 UTC, where +2h applies, and +2h
    // leads to 00:30 UTC, where +1h applies.
    auto valid = [&](ZoneOffset o) { return offsetAtUtc(localTicks - o.ticks).ticks == o.ticks; };
    if (before.ticks == after.ticks) return before;
    const bool beforeValid = valid(before);
    const bool afterValid = valid(after);
    // Both fit only in a repeated hour. When clocks fall from +2h to +1h at 03:00, 02:30 is both
    // 00:30 and 01:30 UTC.
    if (beforeValid && afterValid) {
        if (ambiguous) *ambiguous = true;
        if (before.dst != after.dst) return before.dst == preferDst ? before : after;
        // The zone moved its offset without a change of the daylight flag, so preferDst stands for
        // the earlier of the two passes.
        return preferDst ? before : after;
    }
    if (beforeValid) return before;
    if (afterValid) return after;
    // The wall time was skipped. Using the standard offset moves it past the gap: 02:30 in the
    // spring example becomes 01:30 UTC, which shows as 03:30.
    return !before.dst ? before : after;
}

// --- text scanning ----------------------------------------------------------------------------

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A cursor over text that must outlive it. A failed read may leave i advanced, so the parsers give
// up on the first failure instead of trying another form from there.
struct Scanner {
    std::string_view s;
    size_t i = 0;

    bool atEnd() const { return i >= s.size(); }
    bool eat(char c) {
        if (atEnd() || s[i] != c) return false;
        ++i;
        return true;
    }
    // The argument must be an upper-case letter; its lower-case form is derived from it.
    bool eatNoCase(char upper) {
        if (atEnd() || (s[i] != upper && s[i] != upper - 'A' + 'a')) return false;
        ++i;
        return true;
    }
    bool skipBlanks() {
        const size_t start = i;
        while (!atEnd() && isBlank(s[i])) ++i;
        return i > start;
    }
    // Reads minLen to maxLen decimal digits; count receives how many were read.
    std::optional<int> digits(int minLen, int maxLen, int* count = nullptr) {
        // The callers ask for at most 7 digits, so the value can't overflow an int.
        int value = 0;
        int n = 0;
        while (n < maxLen && !atEnd() && s[i] >= '0' && s[i] <= '9') {
            value = value * 10 + (s[i] - '0');
            ++i;
            ++n;
        }
        if (count) *count = n;
        if (n < minLen) return std::nullopt;
        return value;
    }
};

struct Clock24 {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int64_t fraction = 0;  // ticks
};

// "H:MM[:SS[.fffffff]]" with one- or two-digit hours.
std::optional<Clock24> scanTime(Scanner& sc, int minHourDigits) {
    // Checks the shape only: "25:99" passes here and is refused later by TryCreate. The scanner
    // may stop before the end of the text, and the caller decides what may follow.
    Clock24 t;
    auto h = sc.digits(minHourDigits, 2);
    if (!h || !sc.eat(':')) return std::nullopt;
    auto m = sc.digits(2, 2);
    if (!m) return std::nullopt;
    t.hour = *h;
    t.minute = *m;
    if (sc.eat(':')) {
        auto s = sc.digits(2, 2);
        if (!s) return std::nullopt;
        t.second = *s;
        if (sc.eat('.')) {
            int n = 0;
            auto f = sc.digits(1, 7, &n);
            if (!f) return std::nullopt;
            int64_t ticks = *f;
            // Scales the digits read to ticks: ".5" gives 5 with n = 1, and six multiplications
            // make 5'000'000, half a second. An eighth digit stays unread and makes the caller's
            // end check fail.
            for (int k = n; k < 7; ++k) ticks *= 10;
            t.fraction = ticks;
        }
    }
    return t;
}

std::optional<DateTime> build(int y, int mo, int d, const Clock24& t, DateKind kind) {
    auto dt = DateTime::TryCreate(y, mo, d, t.hour, t.minute, t.second, kind);
    if (!dt) return std::nullopt;
    // The fraction is less than a second, so adding it can't pass MaxTicks even at the last second
    // of 9999.
    return dt->AddTicks(t.fraction);
}

std::optional<DateTime> parseIso(Scanner& sc) {
    auto y = sc.digits(4, 4);
    if (!y || !sc.eat('-')) return std::nullopt;
    auto mo = sc.digits(2, 2);
    if (!mo || !sc.eat('-')) return std::nullopt;
    auto d = sc.digits(2, 2);
    if (!d) return std::nullopt;
    Clock24 t;
    DateKind kind = DateKind::Local;
    if (!sc.atEnd()) {
        // Z is looked for only after a time, so a date directly followed by Z is refused.
        if (!sc.eat('T') && !sc.eat(' ')) return std::nullopt;
        auto tt = scanTime(sc, 2);
        if (!tt) return std::nullopt;
        t = *tt;
        if (sc.eat('Z')) kind = DateKind::Utc;
    }
    if (!sc.atEnd()) return std::nullopt;
    return build(*y, *mo, *d, t, kind);
}

std::optional<DateTime> parseGeneral(Scanner& sc) {
    auto mo = sc.digits(1, 2);
    if (!mo || !sc.eat('/')) return std::nullopt;
    auto d = sc.digits(1, 2);
    if (!d || !sc.eat('/')) return std::nullopt;
    auto y = sc.digits(4, 4);
    if (!y) return std::nullopt;
    Clock24 t;
    if (!sc.atEnd()) {
        // At least one blank must separate date and time; blanks before AM or PM are optional.
        if (!sc.skipBlanks()) return std::nullopt;
        auto tt = scanTime(sc, 1);
        if (!tt) return std::nullopt;
        t = *tt;
        sc.skipBlanks();
        if (!sc.atEnd()) {
            const bool pm = sc.eatNoCase('P');
            if (!pm && !sc.eatNoCase('A')) return std::nullopt;
            if (!sc.eatNoCase('M')) return std::nullopt;
            // With a marker, 12 counts as 0 before the afternoon shift: 12 AM becomes 0, 12 PM
            // becomes 12 and 3 PM becomes 15. Without one, the hour is kept as a 24-hour value.
            if (t.hour > 12) return std::nullopt;
            if (t.hour == 12) t.hour = 0;
            if (pm) t.hour += 12;
        }
    }
    if (!sc.atEnd()) return std::nullopt;
    return build(*y, *mo, *d, t, DateKind::Local);
}

}  // namespace

// --- TimeSpan ---------------------------------------------------------------------------------

TimeSpan TimeSpan::FromSeconds(double seconds) {
    return TimeSpan(toTicks(seconds, TicksPerSecond));
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return TimeSpan(toTicks(minutes, TicksPerMinute));
}
TimeSpan TimeSpan::FromHours(double hours) {
    return TimeSpan(toTicks(hours, TicksPerHour));
}
TimeSpan TimeSpan::FromDays(double days) {
    return TimeSpan(toTicks(days, TicksPerDay));
}

int TimeSpan::Days() const {
    return int(ticks_ / TicksPerDay);
}
int TimeSpan::Hours() const {
    // C++ remainders take the sign of the dividend, so the parts of a negative span are negative
    // too: -90 minutes gives Hours -1 and Minutes -30.
    return int((ticks_ / TicksPerHour) % 24);
}
int TimeSpan::Minutes() const {
    return int((ticks_ / TicksPerMinute) % 60);
}
int TimeSpan::Seconds() const {
    return int((ticks_ / TicksPerSecond) % 60);
}
int TimeSpan::Milliseconds() const {
    return int((ticks_ / TicksPerMillisecond) % 1000);
}
double TimeSpan::TotalDays() const {
    return double(ticks_) / double(TicksPerDay);
}
double TimeSpan::TotalHours() const {
    return double(ticks_) / double(TicksPerHour);
}
double TimeSpan::TotalMinutes() const {
    return double(ticks_) / double(TicksPerMinute);
}
double TimeSpan::TotalSeconds() const {
    return double(ticks_) / double(TicksPerSecond);
}
double TimeSpan::TotalMilliseconds() const {
    return double(ticks_) / double(TicksPerMillisecond);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    return TimeSpan(saturatingAdd(ticks_, other.ticks_));
}
TimeSpan TimeSpan::operator-(TimeSpan other) const {
    return TimeSpan(saturatingSub(ticks_, other.ticks_));
}
TimeSpan TimeSpan::operator-() const {
    // INT64_MIN has no positive counterpart in int64, and negating it would overflow.
    return TimeSpan(ticks_ == INT64_MIN ? INT64_MAX : -ticks_);
}

std::string TimeSpan::ToString() const {
    const bool negative = ticks_ < 0;
    // Negated as unsigned, so that even INT64_MIN gets its true magnitude of 2^63; the parts below
    // are then all non-negative and the sign is written once.
    const uint64_t mag = negative ? uint64_t(0) - uint64_t(ticks_) : uint64_t(ticks_);
    const uint64_t days = mag / TicksPerDay;
    const uint64_t rem = mag % TicksPerDay;
    const unsigned h = unsigned(rem / TicksPerHour);
    const unsigned m = unsigned(rem / TicksPerMinute % 60);
    const unsigned s = unsigned(rem / TicksPerSecond % 60);
    const unsigned frac = unsigned(rem % TicksPerSecond);
    char buf[64];
    int n = 0;
    if (negative) buf[n++] = '-';
    if (days) n += std::snprintf(buf + n, sizeof buf - n, "%llu.", (unsigned long long)days);
    n += std::snprintf(buf + n, sizeof buf - n, "%02u:%02u:%02u", h, m, s);
    if (frac) std::snprintf(buf + n, sizeof buf - n, ".%07u", frac);
    return buf;
}

// --- DateTime ---------------------------------------------------------------------------------

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateKind kind)
    : kind_(kind) {
    // Sharing TryCreate keeps both ways of building a date under the same rules. On failure ticks_
    // keeps its default of 0, while kind_ is already set.
    auto dt = TryCreate(year, month, day, hour, minute, second, kind);
    if (!dt) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "invalid date %d-%d-%d %d:%d:%d, using 0001-01-01", year,
                      month, day, hour, minute, second);
        Log::warn(buf);
        return;
    }
    ticks_ = dt->ticks_;
}

std::optional<DateTime> DateTime::TryCreate(int year, int month, int day, int hour, int minute,
                                            int second, DateKind kind) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    // The month has to be checked first, since DaysInMonth gives 0 for a bad one. Hour 24 and
    // second 60 are refused below as well.
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    const int64_t ticks = daysFromCivil(year, month, day) * TimeSpan::TicksPerDay +
                          hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                          second * TimeSpan::TicksPerSecond;
    return DateTime(ticks, kind, false);
}

DateTime DateTime::fromTicks(int64_t ticks, DateKind kind) {
    return DateTime(clampTicks(ticks), kind, false);
}

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) return 0;
    const int* table = DaysBeforeMonth[IsLeapYear(year) ? 1 : 0];
    return table[month] - table[month - 1];
}

int DateTime::Year() const {
    return civilFromDays(ticks_ / TimeSpan::TicksPerDay).year;
}
int DateTime::Month() const {
    return civilFromDays(ticks_ / TimeSpan::TicksPerDay).month;
}
int DateTime::Day() const {
    return civilFromDays(ticks_ / TimeSpan::TicksPerDay).day;
}
int DateTime::Hour() const {
    return int(ticks_ / TimeSpan::TicksPerHour % 24);
}
int DateTime::Minute() const {
    return int(ticks_ / TimeSpan::TicksPerMinute % 60);
}
int DateTime::Second() const {
    return int(ticks_ / TimeSpan::TicksPerSecond % 60);
}
int DateTime::Millisecond() const {
    return int(ticks_ / TimeSpan::TicksPerMillisecond % 1000);
}
// 0001-01-01 was a Monday.
int DateTime::DayOfWeek() const {
    // Day 719162, 1970-01-01, gives 719163 % 7 = 4, a Thursday.
    return int((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}
int DateTime::DayOfYear() const {
    return civilFromDays(ticks_ / TimeSpan::TicksPerDay).dayOfYear + 1;
}

DateTime DateTime::Date() const {
    return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_, ambiguousDst_);
}

TimeSpan DateTime::TimeOfDay() const {
    return TimeSpan::FromTicks(ticks_ % TimeSpan::TicksPerDay);
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    // Moves the wall time, not the elapsed time: a Local value plus 24 hours shows the same hour
    // across a clock change. The daylight flag travels along, but offsetAtLocal consults it only
    // in a repeated hour, so it has no effect elsewhere.
    return DateTime(clampTicks(saturatingAdd(ticks_, ticks)), kind_, ambiguousDst_);
}
DateTime DateTime::AddSeconds(double seconds) const {
    return AddTicks(toTicks(seconds, TimeSpan::TicksPerSecond));
}
DateTime DateTime::AddMinutes(double minutes) const {
    return AddTicks(toTicks(minutes, TimeSpan::TicksPerMinute));
}
DateTime DateTime::AddHours(double hours) const {
    return AddTicks(toTicks(hours, TimeSpan::TicksPerHour));
}
DateTime DateTime::AddDays(double days) const {
    return AddTicks(toTicks(days, TimeSpan::TicksPerDay));
}

DateTime DateTime::operator-(TimeSpan span) const {
    // Subtracts directly instead of adding the negated ticks, because negating the longest
    // negative span would overflow.
    return DateTime(clampTicks(saturatingSub(ticks_, span.Ticks())), kind_, ambiguousDst_);
}

TimeSpan DateTime::operator-(const DateTime& other) const {
    // Both sides lie between 0 and MaxTicks, so the difference always fits.
    return TimeSpan::FromTicks(ticks_ - other.ticks_);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateKind::Local) return *this;
    refreshZone();
    const ZoneOffset off = offsetAtUtc(ticks_);
    const int64_t local = ticks_ + off.ticks;
    // Near either end of the calendar the offset can lead outside it; the result is clamped and no
    // repeated hour is looked for.
    if (local < MinTicks || local > MaxTicks)
        return DateTime(clampTicks(local), DateKind::Local, false);
    bool ambiguous = false;
    // Only the ambiguous flag is wanted here; the offset is already known. If 00:30 UTC (+2h) and
    // 01:30 UTC (+1h) both show as 02:30, only the first is marked, and ToUniversalTime can then
    // return each to its own instant.
    if (off.dst) offsetAtLocal(local, true, &ambiguous);
    return DateTime(local, DateKind::Local, ambiguous);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateKind::Utc) return *this;
    refreshZone();
    // The flag picks the daylight reading in a repeated hour; unmarked values get the standard
    // one.
    const ZoneOffset off = offsetAtLocal(ticks_, ambiguousDst_);
    return DateTime(clampTicks(ticks_ - off.ticks), DateKind::Utc, false);
}

int64_t DateTime::ToBinary() const {
    switch (kind_) {
        case DateKind::Unspecified:
            return ticks_;
        case DateKind::Utc:
            return int64_t(uint64_t(ticks_) | KindUtcFlag);
        case DateKind::Local:
            break;
    }
    refreshZone();
    int64_t stored = ticks_ - offsetAtLocal(ticks_, ambiguousDst_).ticks;
    // Early on 0001-01-01 east of UTC the UTC ticks are negative: 01:00 at +2h is one hour below
    // zero. Adding 2^62 stores that at the top of the 62-bit range, where the sign can't disturb
    // the kind bits.
    if (stored < 0) stored += TicksCeiling;
    return int64_t(uint64_t(stored) | KindLocalFlag);
}

std::optional<DateTime> DateTime::TryFromBinary(int64_t data) {
    const uint64_t bits = uint64_t(data);
    int64_t ticks = int64_t(bits & TicksMask);
    if (!(bits & KindLocalFlag)) {
        if (ticks < MinTicks || ticks > MaxTicks) return std::nullopt;
        return DateTime(ticks, (bits & KindUtcFlag) ? DateKind::Utc : DateKind::Unspecified, false);
    }
    // Local: the ticks are UTC; small negative ones were stored at the top of the range.
    if (ticks > TicksCeiling - TimeSpan::TicksPerDay) ticks -= TicksCeiling;
    refreshZone();
    int64_t offset = 0;
    bool ambiguous = false;
    // The UTC ticks may lie slightly outside the calendar although the local time is inside it, so
    // the offset is taken at the nearest end of the range.
    if (ticks < MinTicks) {
        offset = offsetAtLocal(MinTicks, false).ticks;
    } else if (ticks > MaxTicks) {
        offset = offsetAtLocal(MaxTicks, false).ticks;
    } else {
        const ZoneOffset off = offsetAtUtc(ticks);
        offset = off.ticks;
        // Marks the daylight pass of a repeated hour just as ToLocalTime does, so writing the
        // value again in the same zone gives the same instant.
        if (off.dst) offsetAtLocal(ticks + offset, true, &ambiguous);
    }
    ticks += offset;
    // Tiny values wrap to the first day so that times of day survive.
    if (ticks < 0) ticks += TimeSpan::TicksPerDay;
    // Checked only after the offset is applied: late on 9999-12-31 west of UTC is validly stored
    // above MaxTicks. Numbers far above it get through the branches and are refused here.
    if (ticks < MinTicks || ticks > MaxTicks) return std::nullopt;
    return DateTime(ticks, DateKind::Local, ambiguous);
}

DateTime DateTime::FromBinary(int64_t data) {
    if (auto dt = TryFromBinary(data)) return *dt;
    Log::warn("bad binary date " + std::to_string(data) + ", using 0001-01-01");
    return MinValue();
}

std::string DateTime::ToString() const {
    const Civil c = civilFromDays(ticks_ / TimeSpan::TicksPerDay);
    const int h = Hour();
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d/%d/%04d %d:%02d:%02d %s", c.month, c.day, c.year, h12,
                  Minute(), Second(), h < 12 ? "AM" : "PM");
    return buf;
}

std::string DateTime::ToIso() const {
    const Civil c = civilFromDays(ticks_ / TimeSpan::TicksPerDay);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, Hour(),
                  Minute(), Second());
    return buf;
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    text = trim(text);
    Scanner sc{text};
    // ISO text starts with four digits and a dash; the general form has a slash within three.
    if (text.size() >= 5 && text[4] == '-') return parseIso(sc);
    // The choice of form is final: text that fails in one parser is not tried in the other.
    return parseGeneral(sc);
}

std::optional<int64_t> DateTime::parseInt64(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars accepts a minus but no plus, so the plus is removed by hand; without this
        // test "+-5" would then read as -5.
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An overflowing number sets ec, and text after the digits, as in "12x", leaves end short of
    // the end; both are refused.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace eng
