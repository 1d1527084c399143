#pragma once
// The age-consent gate: a consent dialog and a quit dialog. Consent is remembered in the
// preferences store, and a gate created after consent was given moves on at once, straight to
// the loading scene. The quit dialog slides in and out with its animator flag "IsIn".
#include "platform/core/Behaviour.h"
#include "platform/core/Wiring.h"

namespace eng {
class SceneObject;
}

namespace consent_keys {
inline constexpr const char* kAgeConsent = "AgeConsent";
}  // namespace consent_keys

class AgeConsentPolicy : public eng::Behaviour {
public:
    eng::SceneObject* QuiteGameDialoge = nullptr;  // carries the animator
    eng::SceneObject* ageConsetnDialoge = nullptr;

    void Awake() override;
    void CheckWiring(eng::Wiring& w) const override {
        w.Need(QuiteGameDialoge, "QuiteGameDialoge");
        w.Need(ageConsetnDialoge, "ageConsetnDialoge");
    }

    void AgeConsentAccepted();
    void AgeConsentCancel();
    void QuiteDialogeCacel();
    void AgeConsentRejected();
    void GetAge() {}
    void SetGDPR() {}

private:
    void SetQuitDialogIn(bool in);
    static void OpenLoadingScene();
};
