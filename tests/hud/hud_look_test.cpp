// The HUD's look, headless: its draw list at 1920x1080 in three states (the controls alone,
// the briefing, the pause panel) must equal the recorded one in hud_draw_list.txt, command by
// command. A deliberate change of the HUD's look records a new file: run this test with
// DM_RECORD_HUD_LOOK=1 and review the difference before committing it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "battle/GameStatus.h"
#include "battle/LevelDescriptionPanel.h"
#include "hud/GiftUIController.h"
#include "hud/UIController.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/ui/UiSystem.h"
#include "scenes/BattleHud.h"
#include "store/StoreManager.h"
#include "store/StoreUIController.h"
#include "support/GameFixture.h"

namespace {

// Turns one draw command into one line of text. Fixed decimals keep tiny float differences out of
// the comparison. A change to this format changes the lines, so the recorded file has to be
// recorded again with it.
std::string line(const eng::UiDrawCommand& c) {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "%s k%d r(%.2f %.2f %.2f %.2f) c(%.3f %.3f %.3f %.3f) s=%s f%.3f/%d/%d/%d "
                  "rot%.1f fs%.2f a%d%d b%d clip(%.1f %.1f %.1f %.1f)",
                  c.objectName.c_str(), int(c.kind), c.rect.x, c.rect.y, c.rect.z, c.rect.w,
                  c.color.x, c.color.y, c.color.z, c.color.w, c.sprite.c_str(), c.fill,
                  c.fillMethod, c.fillOrigin, int(c.fillClockwise), c.rotationDeg, c.fontSize,
                  c.hAlign, c.vAlign, int(c.bold), c.clip.x, c.clip.y, c.clip.z, c.clip.w);
    std::string s = buf;
    // The text is added outside the fixed buffer, so a long briefing is not cut off at its size.
    if (!c.text.empty()) {
        std::string t = c.text;
        // Line breaks are written as two characters to keep one command on one line. The search
        // can resume at the same place, because what stands there now is no longer a line break.
        for (size_t i = t.find('\n'); i != std::string::npos; i = t.find('\n', i))
            t.replace(i, 1, "\\n");
        s += " t=" + t;
    }
    return s;
}

// A file that cannot be opened gives an empty list, which the test reports as missing.
std::vector<std::string> readLines(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

struct HudLook : GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        eng::Input::setScreenSize(1920, 1080);
        world->addModule(std::make_unique<eng::InputModule>());
        world->addModule(std::make_unique<eng::UiSystem>());
        eng::GameObject::Create("StoreManager")->AddComponent<dm::StoreManager>();
    }
    // Runs two frames so that the new state settles, then rebuilds the list before reading it. The
    // heading line marks where a state begins in the file.
    void record(std::vector<std::string>& out, const std::string& state) {
        frames(2);
        eng::UiSystem::get().rebuildDrawList();
        out.push_back("# " + state);
        for (const eng::UiDrawCommand& c : eng::UiSystem::get().drawList().commands())
            out.push_back(line(c));
    }
};

TEST_F(HudLook, TheDrawListMatchesTheRecordedLook) {
    eng::GameObject* root = dm::buildBattleHud();
    ASSERT_NE(root, nullptr);
    auto* hud = root->GetComponent<dm::UIController>();
    std::vector<std::string> seen;
    record(seen, "start");
    // Each panel in turn, shown the way the battle shows it, then hidden again.
    auto show = [&](const std::string& state, eng::GameObject* panel) {
        ASSERT_NE(panel, nullptr) << state;
        panel->SetActive(true);
        record(seen, state);
        // Left active, the panel would add its commands to the states recorded after it.
        panel->SetActive(false);
    };
    // Looks through the root's direct children and returns null when no name matches.
    auto child = [&](const std::string& name) -> eng::GameObject* {
        for (eng::Transform* t : root->transform()->children())
            if (t->gameObject()->name == name) return t->gameObject();
        return nullptr;
    };
    // The order of the states is part of the recorded file, so moving one of these calls changes
    // the comparison.
    show("turret controls", hud->allControllersUI[1].get());
    show("character controls", hud->allControllersUI[0].get());
    // The panel is opened by the HUD's own method because it needs the text and the level number,
    // so it is recorded and hidden here by hand instead of through show().
    hud->ShowDescriptionPanel("Two tanks and their escort. Keep the bunker standing.", 12);
    record(seen, "briefing");
    hud->descriptionPanel->gameObject()->SetActive(false);
    show("pause", hud->pauseUI.get());
    show("store pop-up", hud->storePopUpUI.get());
    show("continue", hud->ContinuePanel.get());
    show("gift", hud->GiftUI->gameObject());
    show("status", hud->GameStatusPanel->gameObject());
    show("loading", hud->loading.get());
    eng::GameObject* tutorial = child("Tutorial");
    ASSERT_NE(tutorial, nullptr);
    for (eng::Transform* step : tutorial->transform()->children())
        show(step->gameObject()->name, step->gameObject());
    show("store", hud->StoreToShow->gameObject());

    // The path comes from this source file, so a recording overwrites the list that lies beside
    // it.
    const std::filesystem::path file =
        std::filesystem::path(__FILE__).parent_path() / "hud_draw_list.txt";
    // The variable's presence is what counts, so even a value of 0 records. A recording run
    // returns before the comparison.
    if (std::getenv("DM_RECORD_HUD_LOOK")) {
        std::ofstream out(file);
        for (const std::string& l : seen) out << l << "\n";
        std::printf("recorded %zu lines in %s\n", seen.size(), file.c_str());
        return;
    }
    const std::vector<std::string> want = readLines(file);
    ASSERT_FALSE(want.empty()) << file << " is missing";
    // Runs to the longer of the two lists. With 100 lines recorded and 101 seen, the last one is
    // compared with "<end>" and fails, so an extra or missing command is noticed.
    for (size_t i = 0; i < std::max(want.size(), seen.size()); ++i) {
        const std::string w = i < want.size() ? want[i] : "<end>";
        const std::string s = i < seen.size() ? seen[i] : "<end>";
        ASSERT_EQ(s, w) << "first difference at line " << i + 1;
    }
}

}  // namespace
