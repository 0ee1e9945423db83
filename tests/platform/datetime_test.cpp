/*
 * Checks calendar arithmetic, time zone conversion, the 64-bit binary form, text parsing, time
 * spans and the settable clock, mostly through tables of literal tick counts and strings. A tick
 * is 100 nanoseconds, counted from the start of year 1. Comparing two DateTime values looks at
 * ticks alone, so tests that care about the kind check it separately. Zone tests change the TZ
 * variable of the whole process through a scope object that puts it back. The log's quiet flag and
 * the clock's manual mode are shared state as well, and the tests that switch them on switch them
 * off again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/os/Clock.h"
#include "platform/os/DateTime.h"
#include "platform/os/Log.h"

using eng::Clock;
using eng::DateKind;
using eng::DateTime;
using eng::TimeSpan;

namespace {

// POSIX rules spell out the zone in full, so no zone database is needed. The sign is reversed from
// everyday use: EST5 means UTC-5. Summer time runs from the second Sunday of March to the first
// Sunday of November, changing at 02:00 by default.
constexpr const char* Eastern = "EST5EDT,M3.2.0,M11.1.0";
// UTC+1, with summer time from the last Sunday of March at 02:00 to the last Sunday of October at
// 03:00.
constexpr const char* Central = "CET-1CEST,M3.5.0,M10.5.0/3";
// The binary form keeps the kind in the top two bits and ticks in the lower 62. Bit 63 is also the
// sign bit, so local values are negative when read as int64_t.
constexpr uint64_t LocalBit = 0x8000000000000000ULL;
constexpr uint64_t UtcBit = 0x4000000000000000ULL;

// Sets TZ for the lifetime of the object and restores the previous value.
class TzScope {
  public:
    // The old value is copied into a string before set() runs, because setenv may invalidate the
    // pointer that getenv returned.
    explicit TzScope(const char* tz) {
        const char* old = std::getenv("TZ");
        hadOld_ = old != nullptr;
        if (hadOld_) old_ = old;
        set(tz);
    }
    // A variable that was not set before is removed, not left empty. The tzset call makes the C
    // library reread TZ in either case.
    ~TzScope() {
        if (hadOld_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // Can be called again within a scope to move to another zone. The saved value is left alone,
    // so the destructor still restores what was there before the scope began.
    void set(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

  private:
    // Tells an unset TZ from one that was set to an empty string.
    bool hadOld_ = false;
    std::string old_;
};

// The fields are the wall time as given and no conversion takes place, so local and utc with equal
// fields have equal ticks.
DateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime(y, mo, d, h, mi, s, DateKind::Local);
}

DateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime(y, mo, d, h, mi, s, DateKind::Utc);
}

}  // namespace

// --- calendar ---------------------------------------------------------------------------------

TEST(DateTimeCalendar, KnownDatesMapToTicksAndBack) {
    struct Case {
        int y, mo, d, h, mi, s;
        int64_t ticks;
        int dayOfWeek, dayOfYear;
    };
    // Day of week counts from 0 for Sunday. Two rows share day of year 60 for different reasons: 1
    // March 1900 is 31 + 28 + 1, as 1900 is no leap year, while 29 February 2024 is 31 + 29.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 1, 1},
        {1970, 1, 1, 0, 0, 0, 621355968000000000, 4, 1},
        {1900, 3, 1, 0, 0, 0, 599317056000000000, 4, 60},
        {2000, 1, 1, 0, 0, 0, 630822816000000000, 6, 1},
        {2024, 2, 29, 23, 59, 59, 638448479990000000, 4, 60},
        {2026, 12, 23, 3, 5, 9, 639335919090000000, 3, 357},
        {2100, 2, 28, 0, 0, 0, 662430528000000000, 0, 59},
        {9999, 12, 31, 23, 59, 59, 3155378975990000000, 5, 365},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.mo) + "-" + std::to_string(c.d));
        const DateTime dt(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(dt.Ticks(), c.ticks);
        // Starts from the literal and not from the value built above, so an error made alike in
        // both directions cannot cancel out.
        const DateTime back = DateTime::fromTicks(c.ticks, DateKind::Utc);
        EXPECT_EQ(back.Year(), c.y);
        EXPECT_EQ(back.Month(), c.mo);
        EXPECT_EQ(back.Day(), c.d);
        EXPECT_EQ(back.Hour(), c.h);
        EXPECT_EQ(back.Minute(), c.mi);
        EXPECT_EQ(back.Second(), c.s);
        EXPECT_EQ(back.DayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(back.DayOfYear(), c.dayOfYear);
        EXPECT_EQ(back.Kind(), DateKind::Utc);
    }
    // One tick short of year 10000: the last whole second in the table plus 9,999,999 ticks.
    EXPECT_EQ(DateTime::MaxValue().Ticks(), 3155378975999999999);
    EXPECT_EQ(DateTime::MinValue().Ticks(), 0);
}

TEST(DateTimeCalendar, EveryDayOfTheRangeRoundTrips) {
    // Walks all 3.65 million days: each one rebuilds from its fields and follows the previous.
    int py = 1, pm = 1, pd = 0;
    // Integer division gives the index of the last day, 3652058. The previous day starts as day 0
    // of month 1, so that 1 January of year 1 passes as its successor.
    const int64_t lastDay = DateTime::MaxTicks / TimeSpan::TicksPerDay;
    for (int64_t day = 0; day <= lastDay; ++day) {
        const DateTime dt = DateTime::fromTicks(day * TimeSpan::TicksPerDay);
        const int y = dt.Year(), m = dt.Month(), d = dt.Day();
        // Three ways to follow the previous day: the next day of the month, the first of the next
        // month, or 1 January after 31 December. The second asks DaysInMonth for the old month's
        // length, so 1 March 2024 is accepted only after the 29th.
        const bool next =
            (y == py && m == pm && d == pd + 1) ||
            (y == py && m == pm + 1 && d == 1 && pd == DateTime::DaysInMonth(py, pm)) ||
            (y == py + 1 && m == 1 && d == 1 && pm == 12 && pd == 31);
        const auto rebuilt = DateTime::TryCreate(y, m, d, 0, 0, 0);
        // One plain condition instead of several EXPECTs per day keeps millions of passes cheap,
        // and FAIL ends the walk at the first bad day. The optional is tested before it is
        // dereferenced.
        if (!next || !rebuilt || rebuilt->Ticks() != dt.Ticks()) {
            FAIL() << "day " << day << " reads as " << y << "-" << m << "-" << d;
        }
        py = y, pm = m, pd = d;
    }
    // Catches a walk that ended early because the limit was too small.
    EXPECT_EQ(py, 9999);
}

TEST(DateTimeCalendar, LeapYearsAndInvalidFields) {
    // Century years are leap years only when 400 divides them: 2000 is one, 1900 and 2100 are not.
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_FALSE(DateTime::IsLeapYear(2100));
    EXPECT_FALSE(DateTime::IsLeapYear(2023));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);
    // A month outside 1 to 12 has no days, so the answer is 0.
    EXPECT_EQ(DateTime::DaysInMonth(2023, 13), 0);

    EXPECT_TRUE(DateTime::TryCreate(2024, 2, 29, 0, 0, 0));
    struct Bad {
        int y, mo, d, h, mi, s;
    };
    // Each row breaks a single field, so no rejection can hide behind another. Hour 24 and second
    // 60 are refused too, which leaves no room for leap seconds.
    const Bad bad[] = {{2023, 2, 29, 0, 0, 0}, {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0},
                       {2023, 13, 1, 0, 0, 0}, {2023, 4, 31, 0, 0, 0}, {2023, 1, 0, 0, 0, 0},
                       {2023, 1, 1, 24, 0, 0}, {2023, 1, 1, 0, 60, 0}, {2023, 1, 1, 0, 0, 60},
                       {2023, 1, 1, -1, 0, 0}};
    for (const Bad& b : bad)
        EXPECT_FALSE(DateTime::TryCreate(b.y, b.mo, b.d, b.h, b.mi, b.s))
            << b.y << "-" << b.mo << "-" << b.d << " " << b.h << ":" << b.mi << ":" << b.s;

    // A constructor has no way to return nothing, so invalid fields give tick 0 with the requested
    // kind and log one problem. Quiet mode does not stop the problem from being counted.
    eng::Log::setQuiet(true);
    // Earlier tests may have logged problems, so only the increase is checked.
    const int problems = eng::Log::problemCount();
    const DateTime fallback(2023, 2, 29, 0, 0, 0, DateKind::Local);
    eng::Log::setQuiet(false);
    EXPECT_EQ(fallback.Ticks(), 0);
    EXPECT_EQ(fallback.Kind(), DateKind::Local);
    EXPECT_EQ(eng::Log::problemCount(), problems + 1);
}

TEST(DateTimeCalendar, ArithmeticCarriesAndClamps) {
    const DateTime nye(2026, 12, 31, 23, 59, 30, DateKind::Local);
    const DateTime later = nye.AddSeconds(45);
    EXPECT_EQ(later, DateTime(2027, 1, 1, 0, 0, 15));
    EXPECT_EQ(later.Kind(), DateKind::Local);
    EXPECT_EQ(DateTime(2024, 2, 28).AddDays(1).Day(), 29);
    EXPECT_EQ(DateTime(2023, 2, 28).AddDays(1).Month(), 3);
    EXPECT_EQ(nye.AddHours(-24).Day(), 30);
    // Fractions are kept: 1.5 minutes is 90 seconds, which takes 23:59:30 to 00:01:00.
    EXPECT_EQ(nye.AddMinutes(1.5).Second(), 0);
    EXPECT_EQ(nye.AddSeconds(0.25).Millisecond(), 250);
    EXPECT_EQ(nye.AddTicks(1).Ticks() - nye.Ticks(), 1);
    EXPECT_EQ(nye.Date(), DateTime(2026, 12, 31));
    EXPECT_EQ(nye.Date().Kind(), DateKind::Local);
    EXPECT_EQ(nye.TimeOfDay(), TimeSpan::FromSeconds(23 * 3600 + 59 * 60 + 30));

    EXPECT_EQ(later - nye, TimeSpan::FromSeconds(45));
    EXPECT_EQ(nye - later, TimeSpan::FromSeconds(-45));
    EXPECT_EQ(nye + TimeSpan::FromDays(1), DateTime(2027, 1, 1, 23, 59, 30));
    EXPECT_EQ(nye - TimeSpan::FromHours(1), DateTime(2026, 12, 31, 22, 59, 30));

    // Kinds do not take part in comparisons, only ticks do.
    EXPECT_EQ(utc(2026, 1, 1), local(2026, 1, 1));
    EXPECT_LT(utc(2026, 1, 1), local(2026, 1, 1, 0, 0, 1));
    EXPECT_GT(DateTime::MaxValue(), nye);

    // Results past either end stop at the end. The sum with the largest TimeSpan would not even
    // fit in 64 bits, so the limit has to be applied without first computing the plain sum.
    EXPECT_EQ(DateTime::MaxValue().AddTicks(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MaxValue() + TimeSpan::MaxValue(), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());
    EXPECT_EQ(DateTime::MinValue() - TimeSpan::MaxValue(), DateTime::MinValue());
    // The smallest TimeSpan has no positive counterpart in int64_t, so this subtraction cannot be
    // done by negating the span and adding it.
    EXPECT_EQ(DateTime::MinValue() - TimeSpan::MinValue(), DateTime::MaxValue());
    EXPECT_EQ(DateTime::fromTicks(-5), DateTime::MinValue());
}

// --- time zones and the binary form -----------------------------------------------------------

TEST(DateTimeZone, ConversionsFollowTheSystemZone) {
    TzScope tz(Eastern);
    // Winter is UTC-5, summer UTC-4.
    EXPECT_EQ(local(2026, 12, 23, 3, 5, 9).ToUniversalTime(), utc(2026, 12, 23, 8, 5, 9));
    EXPECT_EQ(local(2026, 7, 1, 12).ToUniversalTime(), utc(2026, 7, 1, 16));
    EXPECT_EQ(utc(2026, 7, 1, 16).ToLocalTime(), local(2026, 7, 1, 12));
    EXPECT_EQ(utc(2026, 7, 1, 16).ToLocalTime().Kind(), DateKind::Local);
    EXPECT_EQ(local(2026, 7, 1, 12).ToUniversalTime().Kind(), DateKind::Utc);
    // Unspecified counts as local on the way to UTC and as UTC on the way to local.
    EXPECT_EQ(DateTime(2026, 7, 1, 12).ToUniversalTime(), utc(2026, 7, 1, 16));
    EXPECT_EQ(DateTime(2026, 7, 1, 16).ToLocalTime(), local(2026, 7, 1, 12));
    // Converting to the kind a value already has changes nothing.
    EXPECT_EQ(local(2026, 7, 1, 12).ToLocalTime(), local(2026, 7, 1, 12));
    EXPECT_EQ(utc(2026, 7, 1, 12).ToUniversalTime(), utc(2026, 7, 1, 12));
    // The skipped hour of spring uses the standard offset.
    EXPECT_EQ(local(2026, 3, 8, 2, 30).ToUniversalTime(), utc(2026, 3, 8, 7, 30));
    // Near the ends of the range the result is clamped.
    EXPECT_EQ(DateTime::MinValue().ToLocalTime(), DateTime::MinValue());
    // Eastern time is behind UTC, so going to UTC adds hours and would pass the last tick.
    EXPECT_EQ(DateTime::fromTicks(DateTime::MaxTicks, DateKind::Local).ToUniversalTime(),
              DateTime::MaxValue());

    // The same process now runs in another zone, so a conversion that remembered the first zone's
    // offset would fail here.
    tz.set("UTC0");
    EXPECT_EQ(local(2026, 7, 1, 12).ToUniversalTime(), utc(2026, 7, 1, 12));
}

TEST(DateTimeZone, RepeatedAutumnHourKeepsWhichHourItWas) {
    TzScope tz(Eastern);
    // 05:30 and 06:30 UTC on 2026-11-01 both read 01:30 on the wall clock.
    const DateTime first = utc(2026, 11, 1, 5, 30).ToLocalTime();
    // The two values have equal ticks, yet each remembers which pass through the hour it came
    // from: the first at UTC-4, the second at UTC-5. That is what lets the conversions back to UTC
    // below differ.
    const DateTime second = utc(2026, 11, 1, 6, 30).ToLocalTime();
    EXPECT_EQ(first, local(2026, 11, 1, 1, 30));
    EXPECT_EQ(second, local(2026, 11, 1, 1, 30));
    EXPECT_EQ(first.ToUniversalTime(), utc(2026, 11, 1, 5, 30));
    EXPECT_EQ(second.ToUniversalTime(), utc(2026, 11, 1, 6, 30));
    // Equality cannot tell the two apart, but their binary forms can, because these hold the UTC
    // instants an hour apart.
    EXPECT_NE(first.ToBinary(), second.ToBinary());
    EXPECT_EQ(DateTime::FromBinary(first.ToBinary()).ToBinary(), first.ToBinary());
    EXPECT_EQ(DateTime::FromBinary(second.ToBinary()).ToBinary(), second.ToBinary());
    // A wall time typed in for that hour is taken as standard time.
    EXPECT_EQ(local(2026, 11, 1, 1, 30).ToUniversalTime(), utc(2026, 11, 1, 6, 30));
}

TEST(DateTimeBinary, UnspecifiedAndUtcCarryTheirTicks) {
    const DateTime plain(2026, 12, 23, 3, 5, 9);
    // An unspecified value leaves both kind bits clear, so its binary form is the bare tick count.
    EXPECT_EQ(plain.ToBinary(), 639335919090000000);
    const DateTime u = utc(2026, 12, 23, 3, 5, 9);
    EXPECT_EQ(uint64_t(u.ToBinary()), uint64_t(639335919090000000) | UtcBit);
    // Local values are left out here because their stored ticks depend on the zone; the tests
    // below cover them.
    for (const DateTime& dt : {plain, u, DateTime::MinValue(), DateTime::MaxValue()}) {
        const auto back = DateTime::TryFromBinary(dt.ToBinary());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Ticks(), dt.Ticks());
        EXPECT_EQ(back->Kind(), dt.Kind());
    }
}

TEST(DateTimeBinary, LocalStoresUtcTicksWithBit63) {
    TzScope tz(Eastern);
    struct Case {
        DateTime moment;
        int64_t binary;
    };
    // The first row adds five hours to reach UTC, giving 639336099090000000 ticks. With bit 63
    // set, that reads as a signed number 2^63 lower, which is -8584035937764775808.
    const Case cases[] = {
        {local(2026, 12, 23, 3, 5, 9), -8584035937764775808},  // EST, UTC 08:05:09
        {local(2026, 7, 1, 12, 0, 0), -8584186852854775808},   // EDT, UTC 16:00:00
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment.ToIso());
        const int64_t bin = c.moment.ToBinary();
        EXPECT_EQ(bin, c.binary);
        EXPECT_LT(bin, 0);
        EXPECT_NE(uint64_t(bin) & LocalBit, 0u);
        EXPECT_EQ(int64_t(uint64_t(bin) & ~LocalBit), c.moment.ToUniversalTime().Ticks());
        // The negative number must also survive being written as decimal text and read back.
        EXPECT_EQ(DateTime::parseInt64(std::to_string(bin)), bin);
    }
}

TEST(DateTimeBinary, LocalRoundTripsInSeveralZones) {
    TzScope tz("UTC0");
    // Built once and reused in each zone, since the ticks hold wall time. Some rows fall outside
    // the range once turned into UTC: 0:30 on the first day lies before tick 0 in the Central
    // zone, and the last second of 9999 goes past the end in the Eastern one. They must come back
    // unchanged, so the binary form cannot use the clamped result of ToUniversalTime.
    const DateTime moments[] = {
        local(2026, 12, 23, 3, 5, 9),
        local(2026, 7, 1, 12),
        local(2024, 2, 29, 23, 59, 59),
        local(1, 1, 1, 0, 30),
        local(1, 1, 2, 23, 0, 0),
        local(9999, 12, 31, 23, 59, 59),
        local(1970, 1, 1),
    };
    for (const char* zone : {Eastern, "UTC0", Central}) {
        tz.set(zone);
        for (const DateTime& m : moments) {
            SCOPED_TRACE(std::string(zone) + " " + m.ToIso());
            const int64_t bin = m.ToBinary();
            EXPECT_LT(bin, 0);
            const auto back = DateTime::TryFromBinary(bin);
            ASSERT_TRUE(back);
            EXPECT_EQ(back->Ticks(), m.Ticks());
            EXPECT_EQ(back->Kind(), DateKind::Local);
        }
    }
    // In UTC the stored ticks are the local ones.
    tz.set("UTC0");
    EXPECT_EQ(uint64_t(local(2000, 1, 1).ToBinary()), uint64_t(630822816000000000) | LocalBit);
}

TEST(DateTimeBinary, LocalReadInAnotherZoneShowsThatZonesClock) {
    TzScope tz(Eastern);
    const int64_t bin = local(2026, 12, 23, 3, 5, 9).ToBinary();
    tz.set("UTC0");
    // The binary form holds an instant, not a wall time. 03:05:09 at UTC-5 is 08:05:09 UTC, which
    // the Central zone shows as 09:05:09.
    EXPECT_EQ(DateTime::FromBinary(bin), local(2026, 12, 23, 8, 5, 9));
    tz.set(Central);
    EXPECT_EQ(DateTime::FromBinary(bin), local(2026, 12, 23, 9, 5, 9));

    // A moment that would fall before year 1 in the reading zone wraps to the same time of day.
    tz.set("UTC0");
    const int64_t firstNight = local(1, 1, 1, 2, 0, 0).ToBinary();
    tz.set(Eastern);
    // Two hours after the start of year 1, less five, is three hours before it. Adding a day gives
    // 21:00 on the first day, where clamping would have lost the time of day.
    EXPECT_EQ(DateTime::FromBinary(firstNight), local(1, 1, 1, 21, 0, 0));
}

TEST(DateTimeBinary, EarliestLocalMomentsWrapAsStored) {
    // East of Greenwich the first hour of year 1 lies before UTC tick 0.
    TzScope tz(Central);
    const DateTime early = local(1, 1, 1, 0, 30);
    const int64_t bin = early.ToBinary();
    // 00:30 at UTC+1 is 30 minutes before tick 0. The negative count wraps around within the 62
    // tick bits, so it is stored as 2^62 less 30 minutes and leaves the UTC bit clear. A reader
    // has to take tick values this near 2^62 as negative.
    const uint64_t wrapped = uint64_t(0x4000000000000000LL - TimeSpan::FromMinutes(30).Ticks());
    EXPECT_EQ(uint64_t(bin), LocalBit | wrapped);
    EXPECT_EQ(DateTime::FromBinary(bin), early);
}

TEST(DateTimeBinary, OutOfRangeIsRejected) {
    TzScope tz(Eastern);
    // A single tick too many is enough to refuse an unspecified or UTC value. A local one may
    // exceed the limit by its zone offset and still be valid, so that row goes a whole day beyond.
    // The last row lies far from both the end of the range and the wrapped values just below 2^62.
    const int64_t beyond = DateTime::MaxTicks + 1;
    const int64_t bad[] = {
        beyond,
        int64_t(uint64_t(beyond) | UtcBit),
        0x3FFFFFFFFFFFFFFF,
        int64_t(uint64_t(DateTime::MaxTicks + TimeSpan::TicksPerDay) | LocalBit),
        int64_t(uint64_t(0x3000000000000000) | LocalBit),
    };
    eng::Log::setQuiet(true);
    for (int64_t b : bad) {
        EXPECT_FALSE(DateTime::TryFromBinary(b)) << b;
        // The Try form reports failure with an empty optional, while the plain form falls back to
        // the earliest moment.
        const DateTime fallback = DateTime::FromBinary(b);
        EXPECT_EQ(fallback, DateTime::MinValue()) << b;
    }
    eng::Log::setQuiet(false);
}

// --- text -------------------------------------------------------------------------------------

TEST(DateTimeText, GeneralAndIsoFormsRoundTrip) {
    struct Case {
        DateTime moment;
        const char* general;
        const char* iso;
    };
    // The general form puts the month first without leading zeros, pads the year to four digits
    // and uses a 12-hour clock, so midnight and noon both read 12. The ISO form pads its fields
    // and uses 24 hours.
    const Case cases[] = {
        {DateTime(2026, 12, 23, 3, 5, 9), "12/23/2026 3:05:09 AM", "2026-12-23T03:05:09"},
        {DateTime(2027, 1, 1, 12, 0, 0), "1/1/2027 12:00:00 PM", "2027-01-01T12:00:00"},
        {DateTime(2027, 1, 1, 0, 0, 0), "1/1/2027 12:00:00 AM", "2027-01-01T00:00:00"},
        {DateTime(2027, 6, 9, 13, 7, 0), "6/9/2027 1:07:00 PM", "2027-06-09T13:07:00"},
        {DateTime(2027, 6, 9, 23, 59, 59), "6/9/2027 11:59:59 PM", "2027-06-09T23:59:59"},
        {DateTime(1, 1, 1), "1/1/0001 12:00:00 AM", "0001-01-01T00:00:00"},
        {DateTime(9999, 12, 31, 23, 59, 59), "12/31/9999 11:59:59 PM", "9999-12-31T23:59:59"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.moment.ToString(), c.general);
        EXPECT_EQ(c.moment.ToIso(), c.iso);
        for (const char* text : {c.general, c.iso}) {
            const auto parsed = DateTime::TryParse(text);
            ASSERT_TRUE(parsed) << text;
            EXPECT_EQ(parsed->Ticks(), c.moment.Ticks()) << text;
            // Neither text names a zone, so the parsed kind is Local even though the moment it was
            // written from is unspecified.
            EXPECT_EQ(parsed->Kind(), DateKind::Local) << text;
        }
    }
}

TEST(DateTimeText, ParseAcceptsLooseForms) {
    struct Case {
        const char* text;
        DateTime expected;
        DateKind kind;
    };
    // Outer spaces, lower case markers, a missing space before the marker and missing seconds are
    // all accepted. Without a marker the hour is read on a 24-hour clock. A trailing Z is the one
    // thing here that makes the result UTC. Fractions go down to a single tick, the seventh
    // decimal.
    const Case cases[] = {
        {"  1/1/2027 12:00:00 pm  ", DateTime(2027, 1, 1, 12), DateKind::Local},
        {"1/1/2027 12:30:00am", DateTime(2027, 1, 1, 0, 30), DateKind::Local},
        {"12/23/2026 3:05 AM", DateTime(2026, 12, 23, 3, 5), DateKind::Local},
        {"01/02/2027 13:05:06", DateTime(2027, 1, 2, 13, 5, 6), DateKind::Local},
        {"1/2/2027", DateTime(2027, 1, 2), DateKind::Local},
        {"2026-12-23 03:05:09", DateTime(2026, 12, 23, 3, 5, 9), DateKind::Local},
        {"2026-12-23T03:05:09Z", DateTime(2026, 12, 23, 3, 5, 9), DateKind::Utc},
        {"2026-12-23T03:05", DateTime(2026, 12, 23, 3, 5), DateKind::Local},
        {"2026-12-23", DateTime(2026, 12, 23), DateKind::Local},
        {"2026-12-23T03:05:09.25", DateTime(2026, 12, 23, 3, 5, 9).AddSeconds(0.25),
         DateKind::Local},
        {"2026-12-23T03:05:09.0000001", DateTime(2026, 12, 23, 3, 5, 9).AddTicks(1),
         DateKind::Local},
    };
    for (const Case& c : cases) {
        const auto parsed = DateTime::TryParse(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->Ticks(), c.expected.Ticks()) << c.text;
        EXPECT_EQ(parsed->Kind(), c.kind) << c.text;
    }
}

TEST(DateTimeText, ParseRejectsGarbage) {
    // Among the near misses: hour 13 with a PM marker, minutes or seconds of one digit, a year of
    // two or five digits, a T after a slash date, a numeric zone offset, a point with no digits
    // after it and a fraction of eight digits. The binary form as decimal text is refused as well,
    // so the two stored forms cannot be confused.
    const char* bad[] = {
        "",
        "   ",
        "garbage",
        "12/23/2026 3:05:09 AM trailing",
        "13/1/2026 1:00:00 AM",
        "2/29/2023 1:00:00 AM",
        "0/1/2026",
        "1/1/27",
        "1/1/2027 13:00:00 PM",
        "1/1/2027 24:00:00",
        "1/1/2027 3:5:09 AM",
        "1/1/2027 3:05:60 AM",
        "1/1/2027 3:05:09 XM",
        "1/1/2027 3:05:09 A",
        "1/1/20271",
        "1/1/2027T03:05:09",
        "2026-12-23T25:00:00",
        "2026-13-01T00:00:00",
        "2026-12-23T03:05:09+01:00",
        "2026-12-23T03:05:09.",
        "2026-12-23T03:05:09.12345678",
        "2026-1-23",
        "-8584035937764775808",
        "1/1/2027\x01",
    };
    // The quotes around the text make the empty and blank rows visible in a failure message.
    for (const char* text : bad) EXPECT_FALSE(DateTime::TryParse(text)) << '"' << text << '"';
}

TEST(DateTimeText, ParseInt64) {
    struct Case {
        const char* text;
        std::optional<int64_t> value;
    };
    // Both limits of the type are accepted and the next number beyond each is refused instead of
    // wrapping. The smallest value needs care, because its magnitude does not fit in a positive
    // int64_t. An empty optional keeps bad text apart from a real 0.
    const Case cases[] = {
        {"0", 0},
        {"-8584035937764775808", -8584035937764775808},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {" 42\n", 42},
        {"+7", 7},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"abc", std::nullopt},
        {"12x", std::nullopt},
        {"1 2", std::nullopt},
        {"1.5", std::nullopt},
        {"+-1", std::nullopt},
        {"0x10", std::nullopt},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(DateTime::parseInt64(c.text), c.value) << c.text;
}

// --- TimeSpan ---------------------------------------------------------------------------------

TEST(TimeSpanTest, ComponentsAndConstantText) {
    // Adds up to 1 day, 2:03:04 and 5 milliseconds, so each component has a different value and a
    // mix-up between them would show.
    const int64_t dayHms = TimeSpan::FromDays(1).Ticks() + TimeSpan::FromHours(2).Ticks() +
                           TimeSpan::FromMinutes(3).Ticks() + TimeSpan::FromSeconds(4.005).Ticks();
    struct Case {
        int64_t ticks;
        int days, hours, minutes, seconds, millis;
        const char* text;
    };
    // Components of a negative span are all negative or zero: -90 minutes is -1 hour and -30
    // minutes. The text carries one sign in front, names the days only when there are any, and
    // prints seven decimals or none. The last row ends in 808 where the one above ends in 807, so
    // its digits cannot come from negating the value in 64 bits.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, "00:00:00"},
        {1, 0, 0, 0, 0, 0, "00:00:00.0000001"},
        {dayHms, 1, 2, 3, 4, 5, "1.02:03:04.0050000"},
        {-dayHms, -1, -2, -3, -4, -5, "-1.02:03:04.0050000"},
        {TimeSpan::FromMinutes(-90).Ticks(), 0, -1, -30, 0, 0, "-01:30:00"},
        {TimeSpan::FromHours(36).Ticks(), 1, 12, 0, 0, 0, "1.12:00:00"},
        {INT64_MAX, 10675199, 2, 48, 5, 477, "10675199.02:48:05.4775807"},
        {INT64_MIN, -10675199, -2, -48, -5, -477, "-10675199.02:48:05.4775808"},
    };
    for (const Case& c : cases) {
        const TimeSpan t = TimeSpan::FromTicks(c.ticks);
        EXPECT_EQ(t.Days(), c.days) << c.text;
        EXPECT_EQ(t.Hours(), c.hours) << c.text;
        EXPECT_EQ(t.Minutes(), c.minutes) << c.text;
        EXPECT_EQ(t.Seconds(), c.seconds) << c.text;
        EXPECT_EQ(t.Milliseconds(), c.millis) << c.text;
        EXPECT_EQ(t.ToString(), c.text);
    }
}

TEST(TimeSpanTest, TotalsArithmeticAndSaturation) {
    EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15'000'000);
    EXPECT_EQ(TimeSpan::FromSeconds(1e-7 * 0.6).Ticks(), 1);  // rounds to the nearest tick
    EXPECT_DOUBLE_EQ(TimeSpan::FromHours(36).TotalDays(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan::FromDays(1).TotalHours(), 24.0);
    EXPECT_DOUBLE_EQ(TimeSpan::FromMinutes(-1.5).TotalSeconds(), -90.0);
    EXPECT_DOUBLE_EQ(TimeSpan::FromSeconds(2).TotalMinutes(), 2.0 / 60.0);
    EXPECT_DOUBLE_EQ(TimeSpan::FromTicks(15'000).TotalMilliseconds(), 1.5);

    const TimeSpan a = TimeSpan::FromSeconds(90), b = TimeSpan::FromMinutes(1);
    EXPECT_EQ(a + b, TimeSpan::FromSeconds(150));
    EXPECT_EQ(a - b, TimeSpan::FromSeconds(30));
    EXPECT_EQ(-a, TimeSpan::FromSeconds(-90));
    EXPECT_LT(b, a);
    // Also shows that negative spans order below zero.
    EXPECT_GT(TimeSpan::Zero(), -b);
    TimeSpan c = a;
    c += b;
    c -= TimeSpan::FromSeconds(10);
    EXPECT_EQ(c, TimeSpan::FromSeconds(140));

    // Sums, differences and negation stop at the limits instead of overflowing. The smallest span
    // negated would be one tick above the largest, so it gives the largest.
    EXPECT_EQ(TimeSpan::MaxValue() + b, TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::MinValue() - b, TimeSpan::MinValue());
    EXPECT_EQ(-TimeSpan::MinValue(), TimeSpan::MaxValue());
    // A double this large must be checked before the conversion, since turning it into an integer
    // it does not fit is undefined in C++. NaN fails range comparisons in both directions, so it
    // has its own result, zero.
    EXPECT_EQ(TimeSpan::FromDays(1e300), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::FromDays(-1e300), TimeSpan::MinValue());
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")), TimeSpan::Zero());
}

// --- Clock ------------------------------------------------------------------------------------

class ClockTest : public ::testing::Test {
  protected:
    // Runs even when a test body ends early, so a clock left in manual mode cannot affect later
    // tests.
    void TearDown() override { Clock::useSystem(); }
    // A member, so the zone is set before the test body runs and restored after TearDown.
    TzScope tz_{Eastern};
};

TEST_F(ClockTest, ManualClockMovesOnlyWhenTold) {
    EXPECT_FALSE(Clock::isManual());
    Clock::tick(100);  // no effect on the system clock
    Clock::set(local(2026, 12, 23, 3, 5, 9));
    EXPECT_TRUE(Clock::isManual());
    EXPECT_EQ(Clock::Now(), local(2026, 12, 23, 3, 5, 9));
    EXPECT_EQ(Clock::Now().Kind(), DateKind::Local);
    EXPECT_EQ(Clock::UtcNow(), utc(2026, 12, 23, 8, 5, 9));
    EXPECT_EQ(Clock::UtcNow().Kind(), DateKind::Utc);

    // Sixty steps must add up to exactly one second. A step is 166,666.67 ticks, and rounding each
    // to 166,667 would end 20 ticks too far, so the clock has to carry the fraction from step to
    // step.
    for (int i = 0; i < 60; ++i) Clock::tick(1.0 / 60.0);
    EXPECT_EQ(Clock::Now(), local(2026, 12, 23, 3, 5, 10));
    // A frame step that is negative or NaN is ignored, whereas advance() accepts negative seconds,
    // as the step back by an hour below shows.
    Clock::tick(-5);
    Clock::tick(std::nan(""));
    EXPECT_EQ(Clock::Now(), local(2026, 12, 23, 3, 5, 10));
    Clock::advance(24 * 3600);
    EXPECT_EQ(Clock::Now(), local(2026, 12, 24, 3, 5, 10));
    Clock::advance(-3600);
    EXPECT_EQ(Clock::Now(), local(2026, 12, 24, 2, 5, 10));

    Clock::useSystem();
    EXPECT_FALSE(Clock::isManual());
    const auto sys = std::chrono::system_clock::now().time_since_epoch();
    // Rebuilds the tick count independently from the standard clock: microseconds since 1970 times
    // ten, plus the ticks up to 1970. The five seconds allowed below cover the time that passes
    // between readings.
    const int64_t sysTicks =
        DateTime::UnixEpochTicks +
        std::chrono::duration_cast<std::chrono::microseconds>(sys).count() * 10;
    EXPECT_LT(std::abs(Clock::UtcNow().Ticks() - sysTicks), TimeSpan::FromSeconds(5).Ticks());
    // The real date decides whether the offset is -5 or -4 hours, so the check accepts the span
    // between them. The extra seconds are needed because the two clock readings are taken one
    // after the other.
    const TimeSpan offset = Clock::Now() - Clock::UtcNow();
    EXPECT_GT(offset, TimeSpan::FromHours(-5) - TimeSpan::FromSeconds(5));
    EXPECT_LT(offset, TimeSpan::FromHours(-4) + TimeSpan::FromSeconds(5));
    EXPECT_EQ(Clock::Now().Kind(), DateKind::Local);
    Clock::advance(3600);  // no effect on the system clock
    EXPECT_LT(std::abs(Clock::UtcNow().Ticks() - sysTicks), TimeSpan::FromSeconds(5).Ticks());
}

TEST_F(ClockTest, ManualClockRunsThroughDaylightSavingChanges) {
    // One minute before the clocks go forward, two minutes lead to 03:01, because 02:00 to 03:00
    // does not exist that day. The manual clock must therefore move an instant and derive the wall
    // time from it.
    Clock::set(local(2026, 3, 8, 1, 59));
    Clock::advance(120);
    EXPECT_EQ(Clock::Now(), local(2026, 3, 8, 3, 1));
    EXPECT_EQ(Clock::UtcNow(), utc(2026, 3, 8, 7, 1));

    Clock::set(local(2026, 11, 1, 0, 59));  // EDT
    Clock::advance(3600);
    EXPECT_EQ(Clock::Now(), local(2026, 11, 1, 1, 59));
    Clock::advance(3600);  // the hour repeats
    EXPECT_EQ(Clock::Now(), local(2026, 11, 1, 1, 59));
    // The wall time is the same as an hour before, so only UTC shows that the clock moved: 00:59
    // EDT is 04:59 UTC, and two hours on it is 06:59.
    EXPECT_EQ(Clock::UtcNow(), utc(2026, 11, 1, 6, 59));

    // A Utc value given to set() is taken as that instant.
    Clock::set(utc(2026, 7, 1, 16));
    EXPECT_EQ(Clock::Now(), local(2026, 7, 1, 12));
}
