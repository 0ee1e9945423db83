#include "battle/GameStatus.h"

#include <algorithm>

#include "core/Constants.h"
#include "core/Names.h"
#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UITweener.h"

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
    fitToText();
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
        fitToText();
        return;
    }
    if (set && index >= 0 && index < int(set->size())) playAtCamera((*set)[size_t(index)]);
    if (GameStatusLabel && index >= 0 && index < int(GameStatusTexts.size()))
        GameStatusLabel->text = GameStatusTexts[size_t(index)];
    fitToText();
}

void GameStatus::RepairingHealthDialogue() {
    slideIn();
    if (!RepairVoices.empty())
        playAtCamera(RepairVoices[size_t(eng::Random::Range(0, int(RepairVoices.size())))]);
    if (GameStatusLabel) GameStatusLabel->text = "Repairing \n your Base...!!!";
    fitToText();
    Invoke("PlayReverse", 2.f);
}

void GameStatus::OnEnable() {
    slideIn();
}

void GameStatus::slideIn() {
    // A message that comes while the banner fades out (or after) brings it back, and the
    // earlier message's close no longer cuts this one short.
    CancelInvoke("PlayReverse");
    CancelInvoke("HidePanel");
    if (eng::GameObject* slide = firstChild())
        if (auto* anim = slide->GetComponent<eng::Animator>()) anim->SetBool("PlayReverse", false);
    for (eng::UITweener* t : gameObject()->GetComponents<eng::UITweener>()) t->PlayForward();
}

void GameStatus::PlayReverse() {
    // The way out: an animator's "PlayReverse" on the first child, the panel's own tweens run
    // backwards; the panel hides once they are done.
    if (eng::GameObject* slide = firstChild())
        if (auto* anim = slide->GetComponent<eng::Animator>()) anim->SetBool("PlayReverse", true);
    float out = 0.f;
    bool tweened = false;
    for (eng::UITweener* t : gameObject()->GetComponents<eng::UITweener>()) {
        t->PlayReverse();
        out = std::max(out, t->delay + t->duration);
        tweened = true;
    }
    Invoke("HidePanel", tweened ? out + 0.05f : 1.5f);
}

void GameStatus::fitToText() {
    // The card is as wide and tall as its caption needs, never larger than laid out.
    eng::RectTransform* card = eng::RectTransform::of(gameObject());
    eng::RectTransform* label =
        GameStatusLabel ? eng::RectTransform::of(GameStatusLabel->gameObject()) : nullptr;
    if (!card || !label) return;
    if (!laidOut_) laidOut_ = LaidOut{card->sizeDelta, card->sizeDelta - label->sizeDelta};
    const glm::vec2 need = GameStatusLabel->preferredSize() + laidOut_->margin + kPadding;
    const glm::vec2 size = glm::clamp(need, glm::min(kSmallest, laidOut_->card), laidOut_->card);
    card->sizeDelta = size;
    label->sizeDelta = size - laidOut_->margin;
}

eng::GameObject* GameStatus::firstChild() {
    return transform()->childCount() > 0 ? transform()->GetChild(0)->gameObject() : nullptr;
}

void GameStatus::HidePanel() {
    gameObject()->SetActive(false);
}

}  // namespace dm
