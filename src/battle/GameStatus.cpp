#include "battle/GameStatus.h"

#include "core/Constants.h"
#include "core/Names.h"
#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/ui/TweenPosition.h"
#include "platform/ui/UIText.h"

namespace dm {

namespace {

glm::vec3 cameraPosition() {
    if (eng::GameObject* cam = eng::GameObject::FindWithTag(tags::MainCamera))
        return cam->transform()->position();
    return glm::vec3(0.f);
}

void playAtCamera(const eng::ClipPtr& clip) {
    if (clip && Constants::isSoundOn()) eng::AudioSource::PlayClipAtPoint(clip, cameraPosition());
}

}  // namespace

void GameStatus::Start() {
    audioSource = transform()->root()->gameObject()->GetComponent<eng::AudioSource>();
}

void GameStatus::StartMessage() {
    slideIn();
    if (rand >= 0 && rand < int(BaseVoices.size())) {
        const auto& set = BaseVoices[size_t(rand)].sounds;
        if (set.size() > 1) playAtCamera(set[size_t(eng::Random::Range(0, int(set.size()) - 1))]);
    }
    if (GameStatusLabel) GameStatusLabel->text = "Alert!!! \n Enemy incoming";
    Invoke("PlayReverse", 2.f);
}

void GameStatus::ShowText(bool isBaseDown, int index) {
    slideIn();
    if (!BaseVoices.empty()) rand = eng::Random::Range(0, int(BaseVoices.size()));
    Invoke("PlayReverse", 3.f);
    const std::vector<eng::ClipPtr>* set =
        rand >= 0 && rand < int(BaseVoices.size()) ? &BaseVoices[size_t(rand)].sounds : nullptr;
    if (isBaseDown && audioSource) {
        if (set && set->size() > 5 && (*set)[5]) audioSource->PlayOneShot((*set)[5]);
        if (GameStatusLabel) GameStatusLabel->text = "Your base is destroyed";
        return;
    }
    if (set && index >= 0 && index < int(set->size())) playAtCamera((*set)[size_t(index)]);
    if (GameStatusLabel && index >= 0 && index < int(GameStatusTexts.size()))
        GameStatusLabel->text = GameStatusTexts[size_t(index)];
}

void GameStatus::RepairingHealthDialogue() {
    slideIn();
    if (!RepairVoices.empty())
        playAtCamera(RepairVoices[size_t(eng::Random::Range(0, int(RepairVoices.size())))]);
    if (GameStatusLabel) GameStatusLabel->text = "Repairing \n your Base...!!!";
    Invoke("PlayReverse", 2.f);
}

void GameStatus::OnEnable() {
    slideIn();
}

void GameStatus::slideIn() {
    // A message that comes while the caption slides out (or is out) brings it back in.
    if (eng::GameObject* slide = firstChild()) {
        if (auto* anim = slide->GetComponent<eng::Animator>()) anim->SetBool("PlayReverse", false);
        if (auto* tween = slide->GetComponent<eng::TweenPosition>()) tween->PlayForward();
    }
}

void GameStatus::PlayReverse() {
    // The slide-out of the panel's first child: an animator's "PlayReverse", or its tween run
    // backwards.
    if (eng::GameObject* slide = firstChild()) {
        if (auto* anim = slide->GetComponent<eng::Animator>()) anim->SetBool("PlayReverse", true);
        if (auto* tween = slide->GetComponent<eng::TweenPosition>()) tween->PlayReverse();
    }
    Invoke("HidePanel", 1.5f);
}

eng::GameObject* GameStatus::firstChild() {
    return transform()->childCount() > 0 ? transform()->GetChild(0)->gameObject() : nullptr;
}

void GameStatus::HidePanel() {
    gameObject()->SetActive(false);
}

}  // namespace dm
