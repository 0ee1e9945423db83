/*
 * Recognises NetworkB's reward events and reads the amount from the text between the first bar and
 * the next one, or the end.
 */
#include "ads/NetworkBEvents.h"

#include <charconv>
#include <cmath>

namespace dm {

namespace {

// A plain decimal: an optional minus, digits, and an optional point with more digits.
bool isDecimal(const std::string& s) {
    size_t i = s.size() > 0 && s[0] == '-' ? 1 : 0;
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        size_t frac = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++frac;
        if (frac == 0) return false;
    }
    return digits > 0 && i == s.size();
}

}  // namespace

std::optional<double> networkBRewardAmount(const std::string& ev) {
    if (ev.find("REWARDAPPROVEDINFO") == std::string::npos) return std::nullopt;
    const size_t bar = ev.find('|');
    if (bar == std::string::npos) return std::nullopt;
    const size_t next = ev.find('|', bar + 1);
    // For "REWARDAPPROVEDINFO|12.5|x" the bars are at 18 and 23, so 23 - 18 - 1 = 4 characters,
    // "12.5", are taken.
    const std::string piece = ev.substr(bar + 1, next == std::string::npos ? next : next - bar - 1);
    // Tested first because from_chars would also accept forms such as "1e5" or "inf".
    if (!isDecimal(piece)) return std::nullopt;
    double v = 0;
    const auto r = std::from_chars(piece.data(), piece.data() + piece.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace dm
