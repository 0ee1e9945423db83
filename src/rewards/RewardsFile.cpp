/*
 * Turns the JSON text of the reward tables into a RewardsFile in two passes: the schemas check
 * single fields, then parse compares the wheel's segments with one another. Success is judged by
 * whether the fault list grew, and a refused text yields empty tables. The get method sits on top
 * of this, reading the content file on first use and falling back to builtIn on any fault.
 */
#include "rewards/RewardsFile.h"

#include <cmath>

#include "battle/LevelSchema.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace dm {

using namespace levelschema;

namespace {

const Schema<WheelSegmentDef>& segmentFields() {
    static const Schema<WheelSegmentDef> s = {
        whole("ID", &WheelSegmentDef::ID, 1, 8, Required),
        number("ProbabilityPercent", &WheelSegmentDef::ProbabilityPercent, Range{0, 100}, Required),
        custom<WheelSegmentDef>(
            "Angle",
            [](const json& v, const Where& at, const Faults& f, WheelSegmentDef& r) {
                // Read into a local first, so a refused angle leaves the record's own value
                // untouched.
                float a = 0.f;
                if (!readNumber(v, at, f, Range{0, 360}, &a)) return;
                // A full turn rests where 0 does, so 360 is refused while 359.5 passes.
                if (a >= 360.f) return f.add(at, numberText(v) + " is not below 360");
                r.Angle = a;
            },
            Required),
    };
    return s;
}

const Schema<RewardsFile>& fileFields() {
    static const Schema<RewardsFile> s = {
        recordList("wheel", &RewardsFile::wheel, segmentFields, 16, Required),
        custom<RewardsFile>(
            "loginDays",
            [](const json& v, const Where& at, const Faults& f, RewardsFile& r) {
                // Seven amounts, one for each login day, each a whole number from 0 to 99999.
                readList<int>(
                    v, at, f, 7, size_t(7),
                    [](const json& e, const Where& w, const Faults& ff, int* out) {
                        return readWhole(e, w, ff, 0, 99999, out);
                    },
                    &r.loginDays);
            },
            Required),
    };
    return s;
}

}  // namespace

RewardsFile RewardsFileReader::parse(const std::string& text, const std::string& name,
                                     std::vector<std::string>* faults) {
    RewardsFile file;
    std::vector<std::string> local;
    // A caller may pass null for the list; the checks below still need one to count in.
    if (!faults) faults = &local;
    // The list may already hold faults from earlier reads, so only growth beyond this size counts
    // against this text.
    const size_t before = faults->size();
    const Faults out(name, faults);
    readDataFile(text, name, "rewards file", fileFields(), &file, faults);
    // The comparisons run only on cleanly read fields; half-filled records would add misleading
    // faults, such as several segments at the default angle 0.
    if (faults->size() == before) {
        const Where wheel = Where().key("wheel");
        if (file.wheel.empty()) out.add(wheel, "no segment on the wheel");
        double sum = 0;
        for (const WheelSegmentDef& s : file.wheel) sum += s.ProbabilityPercent;
        // The draw refuses chances above a whole; a hair of rounding is not a fault.
        if (sum > 100.0 + 1e-4)
            out.add(wheel, "the chances add up to " + std::to_string(sum) + ", more than 100");
        // Each pair is compared once and the fault is placed on the later segment. Angles 45 and
        // 45.5 clash, 45 and 46 do not.
        for (size_t i = 0; i < file.wheel.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (std::fabs(file.wheel[i].Angle - file.wheel[j].Angle) < 1.f)
                    out.add(wheel.index(i).key("Angle"),
                            "rests within a degree of segment " + std::to_string(j));
    }
    // Also covers faults found by the comparisons above, so no partly valid table leaves this
    // method.
    if (faults->size() != before) file = {};
    return file;
}

RewardsFile RewardsFileReader::read(const std::string& path, std::vector<std::string>* faults) {
    std::string text;
    if (!readTextFile(path, &text, faults)) return {};
    return parse(text, path, faults);
}

std::string RewardsFileReader::defaultPath() {
    return eng::contentPath("rewards.json");
}

RewardsFile RewardsFileReader::builtIn() {
    RewardsFile f;
    const float chances[8] = {15, 15, 20, 10, 5, 5, 10, 20};
    // Segments sit an eighth of a turn apart: i = 3 gives ID 4, chance 10 and angle 135. The
    // chances add up to exactly 100, the most that parse accepts.
    for (int i = 0; i < 8; ++i) f.wheel.push_back({i + 1, chances[i], 45.f * float(i)});
    f.loginDays = {100, 150, 200, 250, 300, 400, 500};
    return f;
}

const RewardsFile& RewardsFileReader::get() {
    // The static is initialised on the first call, so later edits to the file take effect in the
    // next run.
    static const RewardsFile file = [] {
        std::vector<std::string> faults;
        RewardsFile f = read(defaultPath(), &faults);
        // One fault replaces both tables; the wheel and the login days are never mixed from two
        // sources.
        if (faults.empty()) return f;
        for (const std::string& why : faults) eng::Log::warn("reward tables refused: " + why);
        return builtIn();
    }();
    return file;
}

}  // namespace dm
