#include "scenes/MoreGamesPanel.h"

#include "core/GameConfig.h"
#include "frontend/LoadAssets.h"
#include "frontend/MainMenuUIController.h"
#include "platform/os/Log.h"
#include "platform/scene/World.h"
#include "platform/ui/UiLayout.h"

namespace dm {
using namespace eng;

namespace {
const char* const kPanelLayout = "ui/menu_moregames.json";
const char* const kItemLayout = "ui/menu_moregames_item.json";
// The row is widened for this many games before the catalogue arrives.
const int kInitialSlots = 3;
}  // namespace

std::vector<std::string> moreGamesLayouts() {
    return {kPanelLayout, kItemLayout};
}

GameObject* buildMoreGamesPanel(GameObject* parent, MainMenuUIController* menu) {
    UiLayout l = UiLayout::load(kPanelLayout, parent);
    GameObject* root = l.root();
    auto refuse = [&] {
        for (const UiLayoutError& e : l.errors())
            Log::warn("more games panel refused: " + e.toString());
        if (root) {
            root->SetActive(false);
            Destroy(root);
        }
        return nullptr;
    };
    if (!root) return refuse();
    root->SetActive(false);  // loads on its first showing
    auto* assets = root->AddComponent<LoadAssets>();
    const GameConfig& cfg = GameConfig::get();
    assets->catalogueAddress = cfg.catalogueAddress;
    assets->documentLimits.timeoutSeconds = cfg.catalogueTimeoutSeconds;
    assets->iconLimits.timeoutSeconds = cfg.catalogueTimeoutSeconds;
    assets->ItemPrefeb = kItemLayout;
    // The older links document and the missions page come with the panel's first showing.
    root->AddComponent<LoadXML>()->address = cfg.catalogueLinksAddress;
    root->AddComponent<FileDownloader>()->URL = cfg.missionsAddress;
    assets->URL.assign(size_t(kInitialSlots), "");
    l.bind("Card/GameRow", assets->Panel);
    l.bind("Card/GameRow", assets->Cell);
    l.bind("Card/Featured", assets->Feature);
    l.onClick("Card/Featured", assets, &LoadAssets::OnFeatureClick);
    l.onClick("Card/CloseButton", menu, &MainMenuUIController::CloseOfXmlMoreGames);
    l.onClick("Card/DeveloperButton", menu, &MainMenuUIController::moreGamesPressed);
    if (!l.finish()) return refuse();
    root->SetActive(false);
    // Under the menu's dialog, which the panel's own button opens.
    if (Transform* pop = parent ? parent->transform()->Find("PopUp") : nullptr)
        root->transform()->SetSiblingIndex(pop->GetSiblingIndex());
    menu->MoreGames = root;
    return root;
}

}  // namespace dm
