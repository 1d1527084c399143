/*
 * Copies the slider's age into AgeValueCheck, first in Start and then on each slider change, and
 * turns it into a stored flag when the player accepts. Both keys are written before the garage is
 * asked for.
 */
#include "boot/PrivacyPolicy.h"

#include "boot/SceneIndex.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "profile/Numbers.h"

namespace {
// Older than this may consent for themselves.
constexpr int kConsentAge = 16;
}  // namespace

void PrivacyPolicy::Start() {
    if (IsButton) return;
    if (!_AgeSlider) return;  // a gate without its slider keeps the age at 0
    AgeValueCheck = static_cast<int>(_AgeSlider->value());
    if (AgeText) AgeText->SetText(numtext::Num(AgeValueCheck));
    LogAge();
    _AgeSlider->AddListener("PrivacyPolicy.OnAgeChanged", [this] { OnAgeChanged(); });
}

void PrivacyPolicy::OnAgeChanged() {
    const float value = _AgeSlider->value();
    if (AgeText) AgeText->SetText(numtext::Num(value));
    // The cast drops the fraction, so 16.9 is kept as 16 and gives flag 0.
    AgeValueCheck = static_cast<int>(value);
}

void PrivacyPolicy::PrivacyAccepted() {
    LogAge();
    SetGDPR_AgePrefsValue();
    eng::Prefs::SetInt(privacy_keys::kPrivacyAccepted, 1);
    eng::Engine::Current().scenes().LoadScene(scene_index::kGarage);
}

void PrivacyPolicy::SetGDPR_AgePrefsValue() {
    // The comparison is strict: 16 stores 0 and 17 stores 1. An age never taken from a slider is
    // still 0 and stores 0.
    eng::Prefs::SetInt(privacy_keys::kGDPR, AgeValueCheck > kConsentAge ? 1 : 0);
}

void PrivacyPolicy::LogAge() const { eng::Log::Info("AgeValueCheck  : " + numtext::Num(AgeValueCheck)); }

void PrivacyPolicy::Inspect(eng::Inspector& out) const {
    out.Field("IsButton", IsButton);
    out.Field("AgeValueCheck", AgeValueCheck);
}
