#pragma once
// The privacy gate of the boot scene: the player sets an age on a slider and accepts; the age
// flag and the acceptance go into the preferences store and the garage opens. Nothing in the
// game reads the two keys back, so the gate shows on every start of its scene.
#include "platform/core/Behaviour.h"
#include "platform/core/Wiring.h"
#include "platform/ui/UI.h"

namespace privacy_keys {
inline constexpr const char* kPrivacyAccepted = "privacyAccepted";
inline constexpr const char* kGDPR = "GDPR";
}  // namespace privacy_keys

class PrivacyPolicy : public eng::Behaviour {
public:
    // An instance with IsButton set is only an accept button: it neither reads nor follows the
    // slider, so accepting through it stores the age flag 0.
    bool IsButton = false;
    eng::Slider* _AgeSlider = nullptr;
    eng::Text* AgeText = nullptr;

    void Start() override;
    void PrivacyAccepted();
    void Inspect(eng::Inspector& out) const override;
    // An accept button alone needs neither the slider nor its label.
    void CheckWiring(eng::Wiring& w) const override {
        if (IsButton) return;
        w.Need(_AgeSlider, "_AgeSlider");
        w.Need(AgeText, "AgeText");
    }

    int ageValue() const { return AgeValueCheck; }

private:
    int AgeValueCheck = 0;

    void SetGDPR_AgePrefsValue();
    void OnAgeChanged();
    void LogAge() const;
};
