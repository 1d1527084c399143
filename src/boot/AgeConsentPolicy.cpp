/*
 * Decides from one stored integer whether the player sees the gate at all, and otherwise swaps the
 * consent and quit dialogs until the player accepts or quits. Accepting and a remembered consent
 * leave by the same path, OpenLoadingScene.
 */
#include "boot/AgeConsentPolicy.h"

#include "boot/SceneIndex.h"
#include "platform/anim/Animator.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"

namespace {
constexpr const char* kDialogInFlag = "IsIn";
}  // namespace

// A key never written reads as the default 0, so a first start stays on the gate.
void AgeConsentPolicy::Awake() {
    if (eng::Prefs::GetInt(consent_keys::kAgeConsent, 0) >= 1) OpenLoadingScene();
}

void AgeConsentPolicy::AgeConsentAccepted() {
    eng::Prefs::SetInt(consent_keys::kAgeConsent, 1);
    OpenLoadingScene();
}

void AgeConsentPolicy::AgeConsentCancel() {
    SetQuitDialogIn(true);
    if (ageConsetnDialoge) ageConsetnDialoge->SetActive(false);
}

void AgeConsentPolicy::QuiteDialogeCacel() {
    SetQuitDialogIn(false);
    if (ageConsetnDialoge) ageConsetnDialoge->SetActive(true);
}

void AgeConsentPolicy::AgeConsentRejected() { eng::Application::Quit(); }

// Only the flag changes; the object stays active so that its animator can play the slide out.
void AgeConsentPolicy::SetQuitDialogIn(bool in) {
    if (!QuiteGameDialoge) return;
    if (auto* anim = QuiteGameDialoge->GetComponent<eng::Animator>()) anim->SetBool(kDialogInFlag, in);
}

// Straight to the loading scene, without asking for a target: it goes on to whatever was last
// asked for.
void AgeConsentPolicy::OpenLoadingScene() { eng::Engine::Current().scenes().LoadScene(scene_index::kLoading); }
