#pragma once
// The age-consent gate with its consent and quit dialogs, as a template. No scene of the build
// list places it: its only way on is the loading scene without a target, which on a fresh start
// goes back to the boot scene, so in the boot scene it would send the start round between the
// boot and loading scenes for good once consent is stored, and every other index has its own
// job. The privacy gate of the boot scene asks for the age instead. A build that wants the
// consent dialog spawns this into a scene of its own.
#include "platform/core/Template.h"

namespace scenes {

const eng::Template& AgeConsentGateTemplate();

}  // namespace scenes
