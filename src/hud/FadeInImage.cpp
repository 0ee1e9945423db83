/*
 * Replaces the image's alpha each physics step while keeping its original rgb; at 0.005 a step,
 * full opacity takes about 200 steps.
 */
#include "hud/FadeInImage.h"

#include <algorithm>

#include "platform/ui/UIImage.h"

namespace dm {

void FadeInImage::Awake() {
    ImageToFade = GetComponent<eng::UIImage>();
    if (ImageToFade) ref_color = ImageToFade->color;
}

void FadeInImage::FixedUpdate() {
    fadeAmount = std::min(fadeAmount + FadeValue, 1.f);
    if (ImageToFade) ImageToFade->color = glm::vec4(glm::vec3(ref_color), fadeAmount);
}

}  // namespace dm
