/*
 * Plays the gem or idle state; without an Animator both do nothing.
 */
#include "run/GameplayUIAnim.h"

void GameplayUIAnim::Start() { anim = GetComponent<eng::Animator>(); }

void GameplayUIAnim::StartGemBlink() {
    if (anim) anim->Play("gem");
}

void GameplayUIAnim::StopGemBlink() {
    if (anim) anim->Play("idle");
}
