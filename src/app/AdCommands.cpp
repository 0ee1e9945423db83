/*
 * Lets automation scripts switch adverts on, change how a network behaves and check how many
 * adverts were shown or paid. Each command pairs a check of its arguments, which returns an error
 * text or an empty string, with an action that works on the live IntegrationManager. The
 * expectations read the manager's counters and treat a missing manager as zero.
 */
#include "app/AdCommands.h"

#include <algorithm>

#include "ads/AdsFile.h"
#include "ads/IntegrationManager.h"
#include "platform/automation/Script.h"

namespace dm {
using namespace eng;

namespace {

const char* const kKinds[] = {"interstitial", "rewarded_video", "banner"};

bool isNetwork(const std::string& n) {
    return n == "NetworkA" || n == "NetworkB" || n == "NetworkC";
}

// Expects a name that isNetwork accepts, since anything else falls through to NetworkC. The result
// is null until the manager has created its networks.
ads::NetworkBase* liveNetwork(const IntegrationManager& m, const std::string& n) {
    if (n == "NetworkA") return m.networkA();
    if (n == "NetworkB") return m.networkB();
    return m.networkC();
}

ads::NetworkProfile& profileOf(IntegrationManager& m, const std::string& n) {
    if (n == "NetworkA") return m.profileA;
    if (n == "NetworkB") return m.profileB;
    return m.profileC;
}

// Any kind other than the first two counts as banners, so the name must have been checked against
// kKinds.
int shownOf(const ads::NetworkCounts& c, const std::string& kind) {
    if (kind == "interstitial") return c.interstitialsShown;
    if (kind == "rewarded_video") return c.videosShown;
    return c.bannersShown;
}

// Adverts of a kind shown in this run, by one network or by all.
int shown(const std::string& kind, const std::string& network) {
    const IntegrationManager* m = IntegrationManager::Instance();
    if (!m) return 0;
    int n = 0;
    // An empty network name adds up all three; otherwise the one that matches counts. A network
    // not yet created adds nothing.
    for (const char* name : {"NetworkA", "NetworkB", "NetworkC"})
        if (network.empty() || network == name)
            if (const ads::NetworkBase* net = liveNetwork(*m, name))
                n += shownOf(net->counts(), kind);
    return n;
}

}  // namespace

void registerAdScriptCommands() {
    static bool done = false;
    if (done) return;
    done = true;
    ScriptRegistry::add(
        {"ads", 1, 3, false,
         [](const std::vector<std::string>& a) -> std::string {
             if (a.size() == 1) return a[0] == "on" ? "" : "ads takes on, or a network and a value";
             if (a.size() != 3 || !isNetwork(a[0]))
                 return "ads takes NetworkA, NetworkB or NetworkC, a value name and a value";
             // The value is tried on a throwaway profile, so a bad name or value is reported
             // without changing a manager.
             ads::NetworkProfile p;
             return AdsFileReader::setNetworkValue(&p, a[1], a[2]);
         },
         [](ScriptContext& c) {
             if (c.args.size() == 1) {
                 const std::string why = startAdverts();
                 return why.empty() ? StepResult::done() : StepResult::fail(why);
             }
             // Makes sure there is a manager to hold the profile, so behaviour can be set before
             // adverts are switched on.
             installAdManager();
             IntegrationManager* m = IntegrationManager::Instance();
             if (!m) return StepResult::fail("no ad manager");
             // This is a reference to the manager's own profile, from which startNetworks builds
             // the network, so a change made before the start takes effect then.
             ads::NetworkProfile& p = profileOf(*m, c.args[0]);
             const std::string why = AdsFileReader::setNetworkValue(&p, c.args[1], c.args[2]);
             if (!why.empty()) return StepResult::fail(why);
             // A network that already exists was built from the earlier profile and has to be
             // given the changed one.
             if (ads::NetworkBase* net = liveNetwork(*m, c.args[0])) net->setProfile(p);
             return StepResult::done();
         },
         "ads on | ads NETWORK NAME VALUE: adverts in this run (off in a script until asked "
         "for), and a network's behaviour of data/ads.json changed (ads NetworkC fills false, "
         "ads NetworkB failChance 1)"});
    ScriptRegistry::add(
        {"expect.ads.shown", 2, 3, false,
         [](const std::vector<std::string>& a) -> std::string {
             if (std::find(std::begin(kKinds), std::end(kKinds), a[0]) == std::end(kKinds))
                 return "expect.ads.shown takes interstitial, rewarded_video or banner";
             if (a.size() == 3 && !isNetwork(a[2]))
                 return "expect.ads.shown takes NetworkA, NetworkB or NetworkC last";
             return script_args::count(a[1], 1000000);
         },
         [](ScriptContext& c) {
             const int n = shown(c.args[0], c.args.size() == 3 ? c.args[2] : "");
             // stoi depends on the check above having accepted the count. The comparison is exact,
             // so one advert too many fails just like one too few.
             if (n == std::stoi(c.args[1])) return StepResult::done();
             return StepResult::fail(std::to_string(n) + " shown");
         },
         "expect.ads.shown KIND N [NETWORK]: N adverts of the kind (interstitial, "
         "rewarded_video, banner) shown in this run, by all networks or by one"});
    ScriptRegistry::add(
        {"expect.ads.paid", 1, 1, false,
         [](const std::vector<std::string>& a) { return script_args::count(a[0], 1000000); },
         [](ScriptContext& c) {
             const IntegrationManager* m = IntegrationManager::Instance();
             // Without a manager the count is 0, so "expect.ads.paid 0" passes in a run that never
             // made one.
             const int n = m ? m->rewardsPaid : 0;
             if (n == std::stoi(c.args[0])) return StepResult::done();
             return StepResult::fail(std::to_string(n) + " paid");
         },
         "expect.ads.paid N: N rewarded videos paid their reward in this run"});
}

}  // namespace dm
