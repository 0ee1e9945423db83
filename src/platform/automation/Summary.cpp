/*
 * Runs the registered callbacks over one JSON object in name order, so a later name can overwrite
 * earlier fields; registering a name again replaces its callback.
 */
#include "platform/automation/Summary.h"

#include <map>

namespace eng {
namespace {
std::map<std::string, RunSummary::Contributor>& contributors() {
    static std::map<std::string, RunSummary::Contributor> c;
    return c;
}
}  // namespace

void RunSummary::addContributor(const std::string& name, Contributor fn) {
    contributors()[name] = std::move(fn);
}

nlohmann::json RunSummary::build(nlohmann::json base) {
    for (auto& [k, fn] : contributors()) fn(base);
    return base;
}

}  // namespace eng
