#pragma once
// Rows of numbered items built from an item layout: DynamicScrollView fills a grid inside a
// scroll view, DynamicHorizontalSlider fills a scrolling content rectangle. Each item is a
// copy of the item layout named "1", "2", ...; ScrollItem shows that number.
#include <functional>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIGridLayout.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIText.h"

namespace dm {

// Builds one copy of the item layout under parent, named name and shown; nullptr when the
// layout is refused (the reason goes to the log).
eng::GameObject* makeRowItem(const std::string& itemLayout, eng::GameObject* parent,
                             const std::string& name);

class DynamicScrollView : public eng::Behaviour {
  public:
    int noOfItems = 0;
    std::string item;  // the item's layout file ("ui/....json")
    eng::Ref<eng::UIGridLayout> gridLayout;
    eng::Ref<eng::RectTransform> scrollContent;
    eng::Ref<eng::UIScrollView> scrollRect;
    // Called for each item made, with its number (the scene binds the item's button here).
    std::function<void(eng::GameObject*, int)> onItem;

    void OnEnable() override { SetContentHeight(); }
    void Update() override;

    // Replaces the grid's children with noOfItems fresh items.
    void InitializeList();
    // Adds one item and slides the row back to where it was over 0.2 seconds.
    void AddNewElement();
    // Content width = cells and the gaps between them for the grid's current children.
    void SetContentHeight();

  private:
    float slideFrom_ = 0.f, slideTo_ = 0.f, slideT_ = 1.f;
};

class DynamicHorizontalSlider : public eng::Behaviour {
  public:
    int noOfItems = 0;
    std::string item;
    eng::Ref<eng::UIGridLayout> gridLayout;
    eng::Ref<eng::RectTransform> scrollContent;
    eng::Ref<eng::UIScrollView> scrollRect;
    eng::Ref<eng::RectTransform> cellPos;
    std::function<void(eng::GameObject*, int)> onItem;

    void OnEnable() override { InitializeList(); }
    void Start() override { SetContentHeight(); }

    // Replaces the content's children with noOfItems fresh items, then resizes.
    void InitializeList();
    // Content width = its first width + 200 for every item past the first.
    void SetContentHeight();

  private:
    float baseWidth_ = -1.f;
};

class ScrollItem : public eng::Behaviour {
  public:
    eng::Ref<eng::UIText> indexText;
    eng::Ref<DynamicScrollView> dynamicScrollView;

    void OnEnable() override;
    // Removes this item at once and resizes its row.
    void OnRemoveMe();
};

}  // namespace dm
