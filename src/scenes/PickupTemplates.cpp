#include "scenes/PickupTemplates.h"

#include <string>

#include "content/PickupMeshes.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/feedback/Feedback.h"
#include "run/CollectedGem.h"
#include "run/HurdleDetector.h"
#include "run/PowerUpController.h"
#include "run/RiseAndFade.h"
#include "run/Traffic_PickUps.h"
#include "run/Traffic_PickUps_Text.h"
#include "scenes/PickupSettings.h"

namespace scenes {

namespace {

namespace ps = pickup_settings;
using eng::Color;
using eng::Vec3;

eng::SceneObject* Child(eng::SceneObject& parent, const char* name, Vec3 at = Vec3(0.f), float scale = 1.f) {
    eng::SceneObject* obj = parent.world().CreateObject(name, parent.transform());
    obj->transform()->localPosition = at;
    obj->transform()->localScale = Vec3(scale);
    return obj;
}

// A label with one character slot per character of the longest text it will show.
MeshLabel* Label(eng::SceneObject& parent, const char* name, Vec3 at, float scale, Color color, int slots,
                 std::string_view text) {
    eng::SceneObject* obj = Child(parent, name, at, scale);
    obj->transform()->localEulerAngles.x = ps::kLabelTilt;
    auto* label = obj->AddComponent<MeshLabel>();
    label->font = &Pickups().font;
    for (int i = 0; i < slots; ++i) {
        eng::SceneObject* slot = Child(*obj, "Char");
        slot->AddComponent<eng::MeshRenderer>()->color = color;
        slot->SetActive(false);
    }
    label->SetText(text);
    return label;
}

RiseAndFade* Float(eng::SceneObject& obj, float rise, float fade, float life = 0.f, float spin = 0.f) {
    auto* f = obj.AddComponent<RiseAndFade>();
    f->riseSpeed = rise;
    f->fadeSeconds = fade;
    f->lifeSeconds = life;
    f->spinSpeed = spin;
    return f;
}

void BuildFloatingGem(eng::SceneObject& root) {
    root.transform()->localPosition = ps::kFloatingGemStart;
    root.transform()->localScale = Vec3(ps::kFloatingGemScale);
    root.AddComponent<eng::MeshRenderer>()->mesh = &Pickups().gem;
    // Nothing else owns a floating gem: it removes itself after its flight.
    Float(root, ps::kFloatingGemRise, ps::kFloatingGemFade, ps::kFloatingGemLife, ps::kFloatingGemSpin);
}

// The effect is the root the bonus text takes away with it; the text hangs below the spot
// the effect is spawned at. The text's child 0 is the plus sign, child 1 the number.
void BuildBonusEffect(eng::SceneObject& root) {
    eng::SceneObject* text = Child(root, "BonusText", ps::kBonusTextOffset, ps::kBonusTextScale);
    eng::SceneObject* plus = Child(*text, "Plus", Vec3(ps::kBonusPlusX, 0.f, 0.f));
    auto* plusLook = plus->AddComponent<eng::MeshRenderer>();
    plusLook->mesh = Pickups().font.Find('+');
    plusLook->color = ps::kBonusColor;
    plus->transform()->localEulerAngles.x = ps::kLabelTilt;
    Label(*text, "Number", Vec3(ps::kBonusNumberX, 0.f, 0.f), 1.f, ps::kBonusColor, 1, "");
    RiseAndFade* f = Float(*text, ps::kBonusTextRise, ps::kBonusTextFade);
    f->driftSpeed = ps::kBonusTextDrift;
    f->fadeDelay = ps::kBonusTextFadeDelay;
    text->AddComponent<Traffic_PickUps_Text>();
}

PickupLibrary* Make() {
    auto* lib = new PickupLibrary();
    for (std::size_t i = 0; i < content::kGlyphChars.size(); ++i) {
        const char c = content::kGlyphChars[i];
        content::BuildGlyph(c, Color::White(), lib->glyphMeshes[i]);
        lib->font.glyph[static_cast<unsigned char>(c)] = &lib->glyphMeshes[i];
    }
    lib->font.advance = content::kGlyphAdvance;
    content::BuildGem(lib->gem);
    lib->floatingGem = eng::Template{"FloatingGem", BuildFloatingGem};
    lib->bonusEffect = eng::Template{"PickUpEffect", BuildBonusEffect};
    return lib;
}

}  // namespace

const PickupLibrary& Pickups() {
    // Made once and never freed: spawned trees keep pointers into it across scene changes.
    static const PickupLibrary* lib = Make();
    return *lib;
}

void DressGemPickup(eng::SceneObject& gem, eng::MeshRenderer& look) {
    auto* power = gem.AddComponent<PowerUpController>();
    auto* sparkle = gem.AddComponent<eng::FeedbackPlayer>();
    eng::FeedbackEffect burst;
    burst.kind = eng::FeedbackKind::ParticleBurst;
    burst.count = ps::kSparkleCount;
    burst.amplitude = ps::kSparkleSpeed;
    burst.size = ps::kSparkleSize;
    burst.duration = ps::kSparkleSeconds;
    burst.color = ps::kSparkleColor;
    sparkle->effects = {burst};
    power->Feedback = sparkle;
    auto* taken = gem.AddComponent<CollectedGem>();
    taken->look = &look;
    taken->showAgainBehindZ = ps::kGemShowAgainBehindZ;

    // Child 0: the "+1", at the pick-up's own origin so that its reset puts it back in place.
    eng::SceneObject* text = Child(gem, "Text3D");
    Label(*text, "Label", Vec3(0.f, ps::kGemLabelHeight, 0.f), ps::kGemLabelScale, ps::kGemLabelColor, 2, "+1");
    RiseAndFade* f = Float(*text, ps::kGemLabelRise, ps::kGemLabelFade);
    f->holdInWorld = true;
    f->fadeDelay = ps::kGemLabelFadeDelay;
    // Hidden from the start: the pick-up's first frame would hide it anyway, a frame late.
    text->SetActive(false);
}

void DressPickupZone(eng::SceneObject& zone) { zone.AddComponent<Traffic_PickUps>()->Effect = &Pickups().bonusEffect; }

void DressTrafficTrigger(eng::SceneObject& trigger) {
    trigger.AddComponent<HurdleDetector>()->floatingGem = &Pickups().floatingGem;
}

}  // namespace scenes
