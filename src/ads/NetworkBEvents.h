#pragma once
// Reading NetworkB's text event codes.
#include <optional>
#include <string>

namespace dm {

// The reward amount when the event grants a reward ("REWARDAPPROVEDINFO|<decimal>"); nullopt
// for every other event and for a grant without a readable amount.
std::optional<double> networkBRewardAmount(const std::string& ev);

}  // namespace dm
