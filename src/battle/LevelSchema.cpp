/*
 * Turns the text of a data file into a JSON document and words the faults found on the way.
 * parseChecked feeds the library's parse events through CheckedBuilder, which passes them on to
 * the library's own document builder while tracking the open objects and lists. That tracking
 * yields a Where for a repeated key, and Faults::add turns it into one line of the caller's list.
 * The remaining helpers load a file and phrase numbers, ranges and suggestions for the templates
 * that check fields.
 */
#include "battle/LevelSchema.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace dm::levelschema {

namespace {

// The finite and size tests come first because casting an infinite or huge double to long long is
// undefined. 300.0 gives "300", while 2.5 and 1e30 go through %g as "2.5" and "1e+30".
std::string formatNumber(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return std::to_string((long long)v);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Counts the single-character inserts, deletes and replacements between two names, ignoring case,
// so "leveltime" and "levelTime" are 0 apart. One row of the table is enough: row[j] still holds
// the previous row's value until it is overwritten, and diag saves the one before it.
size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            const bool same =
                std::tolower((unsigned char)a[i - 1]) == std::tolower((unsigned char)b[j - 1]);
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

// Builds the document from the text's events (as the library's own parse does) and keeps
// the keys of each open object, so that a key given twice is seen.
class CheckedBuilder {
  public:
    CheckedBuilder(json& root, const Faults& f) : dom_(root, true), faults_(f) {}

    bool null() { return value() && dom_.null(); }
    bool boolean(bool v) { return value() && dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return value() && dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return value() && dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) {
        return value() && dom_.number_float(v, s);
    }
    bool string(json::string_t& v) { return value() && dom_.string(v); }
    bool binary(json::binary_t& v) { return value() && dom_.binary(v); }
    bool start_object(std::size_t n) {
        // Counts this object in the enclosing list before it is pushed; afterwards open_.back()
        // would be the object itself.
        value();
        open_.push_back({});
        return dom_.start_object(n);
    }
    bool key(json::string_t& k) {
        Open& o = open_.back();
        // Set before the duplicate test so that here() ends in the repeated key.
        o.key = k;
        if (!o.keys.insert(k).second) faults_.add(here(), "given twice");
        return dom_.key(k);
    }
    bool end_object() {
        open_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) {
        value();
        Open a;
        a.array = true;
        open_.push_back(std::move(a));
        return dom_.start_array(n);
    }
    bool end_array() {
        open_.pop_back();
        return dom_.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t at, const std::string& token, const Exception& e) {
        return dom_.parse_error(at, token, e);  // throws the library's parse error
    }

  private:
    struct Open {
        bool array = false;
        size_t next = 0;  // entries of a list seen so far
        std::string key;  // the key being read in an object
        std::set<std::string> keys;
    };
    // A new value inside a list moves the list's index on.
    bool value() {
        if (!open_.empty() && open_.back().array) ++open_.back().next;
        return true;
    }
    Where here() const {
        Where w;
        // next is already past the entry being read, hence the minus one. An open container inside
        // a list was counted by value(), so next is at least 1 here.
        for (const Open& o : open_) w = o.array ? w.index(o.next - 1) : w.key(o.key);
        return w;
    }

    nlohmann::detail::json_sax_dom_parser<json> dom_;
    const Faults& faults_;
    std::vector<Open> open_;
};

}  // namespace

// Extends a copy, so a caller can derive many child places from one parent.
Where Where::key(const std::string& k) const {
    Where w = *this;
    w.steps_.push_back({k, 0});
    return w;
}

Where Where::index(size_t i) const {
    Where w = *this;
    w.steps_.push_back({"", i});
    return w;
}

std::string Where::text() const {
    std::string head;
    size_t from = 0;
    auto isKey = [&](size_t i, const char* k) { return i < steps_.size() && steps_[i].key == k; };
    auto isIndex = [&](size_t i) { return i < steps_.size() && steps_[i].key.empty(); };
    // Mission and level indices are shown counting from one, other indices from zero: missions, 0,
    // levels, 1, chunks, 0 becomes "mission 1 level 2: chunks[0]".
    if (isKey(0, "missions") && isIndex(1)) {
        head = "mission " + std::to_string(steps_[1].index + 1);
        from = 2;
        if (isKey(2, "levels") && isIndex(3)) {
            head += " level " + std::to_string(steps_[3].index + 1);
            from = 4;
        }
    }
    std::string rest;
    for (size_t i = from; i < steps_.size(); ++i) {
        if (steps_[i].key.empty())
            rest += "[" + std::to_string(steps_[i].index) + "]";
        else
            rest += (rest.empty() ? "" : ".") + steps_[i].key;
    }
    if (head.empty()) return rest;
    return rest.empty() ? head : head + ": " + rest;
}

void Faults::add(const Where& at, const std::string& what) const {
    const std::string place = at.text();
    out_->push_back(name_ + ": " + (place.empty() ? "" : place + ": ") + what);
}

// Worded to follow "is not " in readNumber's fault.
std::string Range::text() const {
    return above ? "above " + formatNumber(lo) + " and at most " + formatNumber(hi)
                 : "within " + formatNumber(lo) + " to " + formatNumber(hi);
}

bool readTextFile(const std::string& path, std::string* text, std::vector<std::string>* faults) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (faults) faults->push_back(path + ": cannot open the file");
        return false;
    }
    std::stringstream ss;
    // An empty file still counts as read and gives an empty text.
    ss << in.rdbuf();
    *text = ss.str();
    return true;
}

std::string jsonFaultText(const std::exception& e) {
    std::string what = e.what();
    if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    return what;
}

std::string numberText(const json& v) {
    // Whole numbers skip the double conversion, which would lose digits in large values.
    if (v.is_number_integer()) return v.dump();
    if (v.is_number()) return formatNumber(v.get<double>());
    return v.dump();
}

std::string nearestName(const std::string& key, const std::vector<const char*>& names) {
    std::string best;
    size_t bestDistance = 3;  // two edits at most
    for (const char* n : names) {
        const size_t d = editDistance(key, n);
        // The allowance grows with the key's length: one edit up to five characters, two from six
        // on. The strict comparison keeps the earliest name on a tie.
        if (d < bestDistance && d * 3 <= std::max<size_t>(key.size(), 3)) {
            bestDistance = d;
            best = n;
        }
    }
    return best;
}

json parseChecked(const std::string& text, const Faults& f) {
    json root;
    CheckedBuilder builder(root, f);
    // The result can be ignored because a syntax error leaves as an exception from parse_error.
    json::sax_parse(text, &builder);
    return root;
}

}  // namespace dm::levelschema
