#pragma once
// The one-line JSON summary a run prints at exit; subsystems add their own fields.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

class RunSummary {
public:
    using Contributor = std::function<void(nlohmann::json&)>;
    // Adds a function that writes fields into the summary.
    static void addContributor(const std::string& name, Contributor fn);
    // Builds the summary from every contributor over the base fields.
    static nlohmann::json build(nlohmann::json base);
};

}  // namespace eng
