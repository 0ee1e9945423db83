/*
 * Starts a scene load with activation held back, then follows it frame by frame in Update(), which
 * drives the bar and text, raises the ad event at most once per load and finally releases the
 * activation.
 */
#include "core/Loading.h"

#include <cmath>
#include <cstdio>

#include "ads/IntegrationManager.h"
#include "core/UsageEvents.h"

namespace dm {
using namespace eng;

void Loading::LoadScene(const std::string& SceneName) {
    ShowAds = SceneName == "Gameplay";
    asynchOperation = World::current().loadSceneAsync(SceneName);
    if (asynchOperation) asynchOperation->allowSceneActivation = false;
}

void Loading::LoadScene(int SceneIndex) {
    const World::SceneInfo* s = World::current().sceneByIndex(SceneIndex);
    if (!s) {
        World::current().loadSceneAsync(SceneIndex);  // reports the unknown index
        return;
    }
    // Going through the name lets the other overload alone decide ShowAds.
    LoadScene(s->name);
}

std::string Loading::percentText(float p) {
    // Rounding hides float error: 0.9f times 100 is just under 90, becomes "90.00" and is trimmed
    // to "90".
    double v = std::round(double(p) * 100.0 * 100.0) / 100.0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A tiny negative progress rounds to "-0.00", which trims to "-0".
    if (s == "-0") s = "0";
    return s + " %";
}

void Loading::Update() {
    if (!asynchOperation || asynchOperation->isDone) return;
    float p = asynchOperation->progress;
    if (LoadingFiller) LoadingFiller->setFillAmount(p);
    if (p > 0.5f && ShowAds) {
        usage::gameEvent(EventName::OnLoading);
        if (IntegrationManager* im = IntegrationManager::Instance())
            im->GameEvent(EventName::OnLoading);
        ++adEventsRaised;
        ShowAds = false;
    }
    // An exact comparison: the held load must report precisely 0.9f to be released.
    if (p == 0.9f) asynchOperation->allowSceneActivation = true;
    if (LoadingPercentage) LoadingPercentage->text = percentText(p);
}

}  // namespace dm
