#pragma once
// The no-connection checker: lives for the whole app and shows its panel exactly while the
// device reports no network, over whatever scene is open. It asks the platform's report on the
// device's network state once per frame, so the panel follows a change in the frame it happens.
#include "platform/core/Behaviour.h"
#include "platform/core/Wiring.h"

namespace eng {
class SceneObject;
}

class InternetChecker : public eng::Behaviour {
public:
    eng::SceneObject* internetPanel = nullptr;
    static inline InternetChecker* instance = nullptr;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void CheckWiring(eng::Wiring& w) const override { w.Need(internetPanel, "internetPanel"); }
    void CheckInternetConn();
};
