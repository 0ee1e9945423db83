#pragma once
// The addresses the game opens, read from data/config.json: the store's details-page
// prefix (followed by the app's identifier for the game's own page), the maker's developer
// page, the privacy policy and three featured games. A missing or bad file is logged with
// the reason and the built-in values stay.
#include <array>
#include <string>

namespace dm {

struct GameConfig {
    std::string storeDetailsPrefix = "market://details?id=";
    std::string developerPage = "market://search?q=pub:Drenmoor+Games";
    std::string privacyPolicy = "https://drenmoor.example.org/privacy";
    std::array<std::string, 3> featuredGames;
    // The more-games catalogue document, the older links document and the missions page.
    std::string catalogueAddress = "https://drenmoor.example.org/moregames/catalogue.xml";
    std::string catalogueLinksAddress = "https://drenmoor.example.org/moregames/links.xml";
    std::string missionsAddress = "https://drenmoor.example.org/moregames/missions.txt";
    double catalogueTimeoutSeconds = 10.0;  // each catalogue or icon transfer, 0.1 to 120

    // The game's own store page: the details prefix and the running app's identifier.
    std::string ownStorePage() const;

    // Reads a config text; "" or the fault ("featuredGames: must be 3 texts").
    static std::string parse(const std::string& text, GameConfig* out);
    // The content folder's config.json, read once per run (faults logged).
    static const GameConfig& get();
    // Forgets the cached file (tests).
    static void reload();
    // Reads this file instead of the content folder's config.json ("" restores it); --config.
    static void setPath(const std::string& file);
};

}  // namespace dm
