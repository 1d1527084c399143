#pragma once
// Shows the four car buttons for categories 0 to 3 and the twelve test-drive buttons for the
// test-drive category, following the profile's selected category however it was chosen (a tab,
// or the saved category the garage opens on).
#include "platform/core/Behaviour.h"
#include "platform/core/Wiring.h"

namespace scenes {

class CarRowSwitch : public eng::Behaviour {
public:
    eng::SceneObject* carRow = nullptr;
    eng::SceneObject* testDriveRow = nullptr;
    int testDriveCategory = 4;

    void LateUpdate() override;
    void CheckWiring(eng::Wiring& w) const override {
        w.Need(carRow, "carRow");
        w.Need(testDriveRow, "testDriveRow");
    }

private:
    int shown_ = -1;
};

}  // namespace scenes
