/*
 * Compares the profile's category with the last one applied, -1 at the start, and switches the two
 * rows only on a change.
 */
#include "scenes/CarRowSwitch.h"

#include "platform/core/SceneObject.h"
#include "profile/comunication.h"

namespace scenes {

void CarRowSwitch::LateUpdate() {
    const comunication* p = comunication::InfoControl;
    if (!p || p->catID == shown_) return;
    shown_ = p->catID;
    const bool testDrive = shown_ == testDriveCategory;
    if (carRow) carRow->SetActive(!testDrive);
    if (testDriveRow) testDriveRow->SetActive(testDrive);
}

}  // namespace scenes
