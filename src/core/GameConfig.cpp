/*
 * Loads the settings once and hands out one cached object. get() picks the path, reads the text
 * and passes it to parse(), which builds a separate GameConfig and moves it out only when the
 * whole text is accepted. setPath() and reload() destroy the cached object, so the next get()
 * reads again and references taken earlier must not be used.
 */
#include "core/GameConfig.h"

#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/os/Application.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace dm {

namespace {
// A null pointer means not loaded yet; the static inside the function is built on first use,
// whatever the order of static initialisation elsewhere.
std::unique_ptr<GameConfig>& cached() {
    static std::unique_ptr<GameConfig> c;
    return c;
}
std::string& overridePath() {
    static std::string p;
    return p;
}
}  // namespace

std::string GameConfig::ownStorePage() const {
    return storeDetailsPrefix + eng::Application::identifier();
}

std::string GameConfig::parse(const std::string& text, GameConfig* out) {
    // The false argument turns exceptions off, so malformed text comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return "not a JSON object";
    // Starting from the defaults lets a file name only the keys it changes.
    GameConfig c;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const nlohmann::json& v = it.value();
        if (k == "catalogueAddress" || k == "catalogueLinksAddress" || k == "missionsAddress") {
            if (!v.is_string()) return k + ": must be a text";
            (k == "catalogueAddress"        ? c.catalogueAddress
             : k == "catalogueLinksAddress" ? c.catalogueLinksAddress
                                            : c.missionsAddress) = v.get<std::string>();
        } else if (k == "catalogueTimeoutSeconds") {
            // The type test must come first, since get<double>() throws on a text; both limits are
            // accepted.
            if (!v.is_number() || v.get<double>() < 0.1 || v.get<double>() > 120.0)
                return k + ": must be a number from 0.1 to 120";
            c.catalogueTimeoutSeconds = v.get<double>();
        } else if (k == "storeDetailsPrefix" || k == "developerPage" || k == "privacyPolicy") {
            // An empty text is refused here, while the three catalogue and missions addresses may
            // be empty.
            if (!v.is_string() || v.get<std::string>().empty()) return k + ": must be a text";
            std::string s = v.get<std::string>();
            (k == "storeDetailsPrefix" ? c.storeDetailsPrefix
             : k == "developerPage"    ? c.developerPage
                                       : c.privacyPolicy) = s;
        } else if (k == "featuredGames") {
            if (!v.is_array() || v.size() != 3) return k + ": must be 3 texts";
            for (size_t i = 0; i < 3; ++i) {
                if (!v[i].is_string()) return k + "[" + std::to_string(i) + "]: must be a text";
                c.featuredGames[i] = v[i].get<std::string>();
            }
        } else {
            // One misspelt key rejects the whole file, including the valid keys before it.
            return k + ": unknown key";
        }
    }
    *out = std::move(c);
    return "";
}

const GameConfig& GameConfig::get() {
    if (!cached()) {
        // The defaults are in place before the file is opened, so a failed read still leaves a
        // usable object and is not retried on the next call.
        cached() = std::make_unique<GameConfig>();
        std::string file =
            overridePath().empty() ? eng::contentPath("config.json") : overridePath();
        std::ifstream in(file);
        if (!in) {
            eng::Log::warn(file + ": cannot be read; the built-in addresses are used");
        } else {
            std::stringstream ss;
            ss << in.rdbuf();
            if (std::string why = parse(ss.str(), cached().get()); !why.empty())
                eng::Log::warn(file + ": " + why + "; the built-in addresses are used");
        }
    }
    return *cached();
}

void GameConfig::reload() {
    cached().reset();
}

void GameConfig::setPath(const std::string& file) {
    overridePath() = file;
    cached().reset();
}

}  // namespace dm
