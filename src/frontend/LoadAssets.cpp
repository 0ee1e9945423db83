/*
 * Downloads a catalogue of games and builds a row of clickable icons from it; two smaller
 * components fetch a list of links and a plain text. Start methods issue the requests, and the
 * update methods poll them and take each result once. In LoadAssets the catalogue comes first:
 * ReadCatalogue stores the links, makes the items and starts the icon requests, whose results
 * showIcon handles in whatever order they arrive. One index ties URL, OpenURL, Tex, IconImages and
 * icons_ together, and the item for index i is named i + 1.
 */
#include "frontend/LoadAssets.h"

#include <cstdio>
#include <cstdlib>

#include "core/PrefKeys.h"
#include "frontend/DynamicScrollView.h"
#include "platform/graphics/ImageDecode.h"
#include "platform/net/XmlDocument.h"
#include "platform/os/Address.h"
#include "platform/os/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/stats/UsageStats.h"
#include "platform/ui/UIButton.h"

namespace dm {
using namespace eng;

namespace {
// Icons show their lower-left 300 x 300 square.
const glm::vec4 kIconRect{0.f, 0.f, 300.f, 300.f};

// Prefers the image on the child "Icon" and falls back to the item's own when the child or its
// image is missing. The result can be null, which showIcon accepts.
UIImage* imageOf(GameObject* go) {
    if (Transform* t = go->transform()->Find("Icon"))
        if (auto* img = t->gameObject()->GetComponent<UIImage>()) return img;
    return go->GetComponent<UIImage>();
}
}  // namespace

void LoadAssets::Start() {
    if (Panel) {
        float widen = 80.f * float(URL.size());
        Panel->setOffsetMin(Panel->offsetMin() - glm::vec2(widen, 0.f));
        Panel->setOffsetMax(Panel->offsetMax() + glm::vec2(widen, 0.f));
    }
    if (catalogueAddress.empty()) {
        Log::warn("more games: no catalogue address is configured; the panel stays empty");
        return;
    }
    Log::info("more games: fetching the catalogue from " + catalogueAddress);
    document_ = WebRequest::get(catalogueAddress, documentLimits);
}

bool LoadAssets::busy() const {
    // Update moves a finished request out of its slot, so a slot that is still filled means work
    // is outstanding.
    if (document_ || featureIcon_) return true;
    for (const auto& r : icons_)
        if (r) return true;
    return false;
}

void LoadAssets::Update() {
    if (document_ && document_->isDone()) {
        // Moving the request out empties the slot, so the next frame does not handle the same
        // result again, while r keeps it alive for the messages below.
        std::shared_ptr<WebRequest> r = std::move(document_);
        if (!r->ok()) {
            Log::warn("more games: catalogue " + r->url() + " failed: " + r->error() +
                      "; the panel stays empty");
            UsageStats::record("MoreGamesCatalogue", {{"ok", false}, {"reason", r->error()}});
        } else if (std::string why; !ReadCatalogue(r->text(), &why)) {
            Log::warn("more games: catalogue " + r->url() + " refused: " + why +
                      "; the panel stays empty");
            UsageStats::record("MoreGamesCatalogue", {{"ok", false}, {"reason", why}});
        } else {
            UsageStats::record("MoreGamesCatalogue", {{"ok", true}, {"games", counter2}});
        }
    }
    if (featureIcon_ && featureIcon_->isDone()) {
        std::shared_ptr<WebRequest> r = std::move(featureIcon_);
        showIcon("featured icon", *r, &FeatureTex, Feature.get());
    }
    for (size_t i = 0; i < icons_.size(); ++i) {
        if (!icons_[i] || !icons_[i]->isDone()) continue;
        std::shared_ptr<WebRequest> r = std::move(icons_[i]);
        if (i < Tex.size() && i < IconImages.size())
            showIcon("icon " + std::to_string(i + 1), *r, &Tex[i], IconImages[i].get());
    }
}

// A failed download or an unreadable picture returns early, leaving the stored texture and the
// placeholder as they were.
void LoadAssets::showIcon(const std::string& what, const WebRequest& r,
                          std::shared_ptr<Texture>* into, UIImage* img) {
    if (!r.ok()) {
        Log::warn("more games: " + what + " " + r.url() + " failed: " + r.error());
        return;
    }
    std::string why;
    std::shared_ptr<Texture> tex = decodeImage(r.text(), &why);
    if (!tex) {
        Log::warn("more games: " + what + " " + r.url() + " refused: " + why);
        return;
    }
    *into = tex;
    if (img) {
        img->setTextureSprite(tex, kIconRect);
        img->color = glm::vec4(1.f);  // the placeholder's veil goes
    }
}

// Text that is not XML or has no MoreGames root is refused before any list or preference changes,
// with the reason in why, which must not be null. A catalogue without games is accepted and gives
// an empty row.
bool LoadAssets::ReadCatalogue(const std::string& text, std::string* why) {
    XmlDocument doc = XmlDocument::parse(text);
    if (!doc.ok()) {
        *why = "not XML (" + doc.error() + ")";
        return false;
    }
    if (doc.select("MoreGames").empty()) {
        *why = "no MoreGames root element";
        return false;
    }
    std::vector<XmlElement> games = doc.select("MoreGames/Android/Game");
    size_t n = games.size();
    // The lists get their full length first, because the loops below write to them by index.
    URL.assign(n, "");
    Tex.assign(n, nullptr);
    IconImages.assign(n, Ref<UIImage>());
    OpenURL.assign(n, "");

    // With several featured entries, the last one wins, since each overwrites the same keys and
    // fields.
    for (const XmlElement& f : doc.select("MoreGames/FeaturedGame_Android")) {
        Prefs::SetString(keys::PlayStoreLink, f.childText("PlayStoreLink"));
        Prefs::SetString(keys::IconLink, f.childText("IconLink"));
        FeatureURL = f.childText("IconLink");
        FeatureOpenURL = Prefs::GetString(keys::PlayStoreLink, "");
    }
    counter2 = 0;
    for (const XmlElement& g : games) {
        // k counts from 1, as the preference keys and item names do, so the list index is k - 1:
        // the first game has k = 1 and uses entry 0.
        int k = ++counter2;
        Prefs::SetString(keys::playStoreLink(k), g.childText("PlayStoreLink"));
        Prefs::SetString(keys::iconLink(k), g.childText("IconLink"));
        URL[size_t(k - 1)] = g.childText("IconLink");
        OpenURL[size_t(k - 1)] = g.childText("PlayStoreLink");
    }

    if (!FeatureURL.empty()) featureIcon_ = WebRequest::get(FeatureURL, iconLimits);

    // The click handlers hold this reference and test it, so a press after the component is gone
    // does nothing.
    Ref<LoadAssets> self(this);
    for (size_t i = 0; i < n; ++i) {
        int k = int(i) + 1;
        GameObject* parent = Panel ? Panel->gameObject() : gameObject();
        GameObject* go = makeRowItem(ItemPrefeb, parent, std::to_string(k));
        // A refused item keeps its empty IconImages entry; its icon is still fetched, but then
        // just fills Tex.
        if (!go) continue;
        ++counter;
        std::string name = go->name;
        if (auto* b = go->GetComponent<UIButton>())
            b->addOnClick([self, name] {
                if (self) self->OnClicked(name);
            });
        if (auto* rt = go->GetComponent<RectTransform>()) {
            // Integer division spreads the items to both sides: k = 1 stays in place, 2 moves by
            // +250, 3 by -250, 4 by +500 and 5 by -500.
            float shift = float(k / 2) * 250.f;
            rt->anchoredPosition.x += (k % 2 == 1) ? -shift : shift;
        }
        IconImages[i] = imageOf(go);
    }
    icons_.assign(n, nullptr);
    for (size_t i = 0; i < n; ++i) startIcon(i);
    Log::info("more games: " + std::to_string(n) + " games listed");
    return true;
}

void LoadAssets::startIcon(size_t i) {
    // A game without an address keeps an empty request slot, which Update and busy pass over.
    if (URL[i].empty()) {
        Log::warn("more games: game " + std::to_string(i + 1) + " has no icon address");
        return;
    }
    icons_[i] = WebRequest::get(URL[i], iconLimits);
}

void LoadAssets::OnFeatureClick() {
    if (FeatureOpenURL.empty()) return;
    UsageStats::record("MoreGamesOpen", {{"game", "featured"}});
    Address::open(FeatureOpenURL);
}

void LoadAssets::OnClicked(const std::string& button) {
    char* end = nullptr;
    long k = std::strtol(button.c_str(), &end, 10);
    // The whole name has to be a number within the list: "3" opens entry 2, while "3a", "0" and an
    // empty name are ignored.
    if (button.empty() || *end != '\0' || k < 1 || size_t(k) > OpenURL.size()) return;
    UsageStats::record("MoreGamesOpen", {{"game", k}});
    Address::open(OpenURL[size_t(k - 1)]);
}

// ---------------------------------------------------------------- LoadXML

void LoadXML::Start() {
    // Without an address no request is made, and Update then returns at once on each frame.
    if (address.empty()) return;
    request_ = WebRequest::get(address, WebLimits{256u << 10, 10.0});
}

void LoadXML::Update() {
    if (!request_ || !request_->isDone()) return;
    std::shared_ptr<WebRequest> r = std::move(request_);
    std::string why;
    if (!r->ok())
        Log::warn("more games links: " + r->url() + " failed: " + r->error());
    else if (!StoreLinks(r->text(), &counter, &why))
        Log::warn("more games links: " + r->url() + " refused: " + why);
}

// Works without an instance and reports through its pointers, so both must be valid. The counter
// is reset after the text has parsed, so a refused text leaves the old count.
bool LoadXML::StoreLinks(const std::string& text, int* counter, std::string* why) {
    XmlDocument doc = XmlDocument::parse(text);
    if (!doc.ok()) {
        *why = "not XML (" + doc.error() + ")";
        return false;
    }
    // These paths have no Android level, unlike those in ReadCatalogue, but the preference keys
    // are the same, so whichever of the two runs later overwrites the other's links.
    for (const XmlElement& f : doc.select("MoreGames/FeaturedGame")) {
        Prefs::SetString(keys::PlayStoreLink, f.childText("PlayStoreLink"));
        Prefs::SetString(keys::IconLink, f.childText("IconLink"));
    }
    *counter = 0;
    for (const XmlElement& g : doc.select("MoreGames/Game")) {
        int k = ++*counter;
        Prefs::SetString(keys::playStoreLink(k), g.childText("PlayStoreLink"));
        Prefs::SetString(keys::iconLink(k), g.childText("IconLink"));
    }
    return true;
}

// ---------------------------------------------------------------- FileDownloader

void FileDownloader::Start() {
    if (URL.empty()) return;
    request_ = WebRequest::get(URL, WebLimits{1u << 20, 10.0});
}

void FileDownloader::FixedUpdate() {
    if (!request_ || !request_->isDone() || dwnlded) return;
    // After a failure the request is dropped and dwnlded stays false, so there is no second
    // attempt and Info is left unchanged.
    if (!request_->ok()) {
        Log::warn("download: " + request_->url() + " failed: " + request_->error());
        request_.reset();
        return;
    }
    // The text is stored before the flag is set, so whoever sees dwnlded true finds Info filled.
    Info = request_->text();
    dwnlded = true;
    request_.reset();
}

}  // namespace dm
