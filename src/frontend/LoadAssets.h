#pragma once
// The more-games panel: on its first showing it downloads the catalogue document, reads the
// featured game and the listed games, makes one icon button per listed game, downloads the
// icons and opens a game's store page when its button is pressed. Transfers run beside the
// frame and are polled each update, so hiding the panel mid-download only pauses the polling.
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Texture.h"
#include "platform/net/WebRequest.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"

namespace dm {

class LoadAssets : public eng::Behaviour {
  public:
    eng::Ref<eng::RectTransform> Panel;  // the row that holds the game buttons
    eng::Ref<eng::RectTransform> Cell;   // cell template size (read, no effect)
    std::string ItemPrefeb;              // layout of one game button (a button with an image)
    eng::Ref<eng::UIImage> Feature;      // the featured game's image button
    std::vector<std::string> URL;        // icon addresses (as set: sizes the panel on start)
    std::vector<std::string> OpenURL;    // store page addresses, one per listed game
    std::vector<std::shared_ptr<eng::Texture>> Tex;  // downloaded icons
    std::vector<eng::Ref<eng::UIImage>> IconImages;  // the image of each created button
    std::string FeatureURL, FeatureOpenURL;
    std::shared_ptr<eng::Texture> FeatureTex;
    int counter = 0;   // buttons created
    int counter2 = 0;  // listed games read
    int columnCount = 1;

    std::string catalogueAddress;  // where the document is fetched from
    eng::WebLimits documentLimits{256u << 10, 10.0};
    eng::WebLimits iconLimits{4u << 20, 10.0};

    void Start() override;
    void Update() override;

    void OnFeatureClick();
    // `button` is the pressed button's name, k in decimal: opens entry k - 1 of OpenURL.
    void OnClicked(const std::string& button);

    // Reads a catalogue text (steps 4 to 9 of the load); false with the reason on a fault.
    bool ReadCatalogue(const std::string& text, std::string* why);
    // True while the document or any icon is still coming.
    bool busy() const;

  private:
    void startIcon(size_t i);
    void showIcon(const std::string& url, const eng::WebRequest& r,
                  std::shared_ptr<eng::Texture>* into, eng::UIImage* img);
    std::shared_ptr<eng::WebRequest> document_;
    std::shared_ptr<eng::WebRequest> featureIcon_;
    std::vector<std::shared_ptr<eng::WebRequest>> icons_;
};

// The older links reader: the same document without the platform level; stores the links.
class LoadXML : public eng::Behaviour {
  public:
    int counter = 0;
    std::string address;
    void Start() override;
    void Update() override;
    // Stores the links of a document text; false with the reason on a fault.
    static bool StoreLinks(const std::string& text, int* counter, std::string* why);

  private:
    std::shared_ptr<eng::WebRequest> request_;
};

// Fetches a text document into memory; Info and dwnlded are set on the physics step after
// the transfer is done.
class FileDownloader : public eng::Behaviour {
  public:
    std::string URL;
    std::string Info;
    bool dwnlded = false;
    void Start() override;
    void FixedUpdate() override;

  private:
    std::shared_ptr<eng::WebRequest> request_;
};

}  // namespace dm
