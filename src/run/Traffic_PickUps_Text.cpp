#include "run/Traffic_PickUps_Text.h"

#include "platform/core/SceneObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"
#include "platform/random/Random.h"
#include "profile/Numbers.h"
#include "run/GameController.h"
#include "run/MeshLabel.h"

void Traffic_PickUps_Text::OnEnable() {
    const int a = eng::Random::Range(kMinBonus, kMaxBonus + 1);
    if (!once) {
        // The counter shows the bonus at once; whether the mission is done is still asked at
        // the next gem pick-up, as for the passes.
        if (GameController* gc = GameController::ins) {
            gc->quarvelShashka += a;
            gc->ShowMissionCounters();
        }
        once = true;
    }
    if (eng::SceneObject* number = object()->child(1))
        if (auto* label = number->GetComponent<MeshLabel>()) label->SetText(numtext::Num(a));
    Invoke("Destroy_Object", kLifeSeconds, [this] { Destroy_Object(); });
}

void Traffic_PickUps_Text::Destroy_Object() {
    // The effect is the parent; a text spawned on its own still goes, rather than linger.
    eng::SceneObject* parent = object()->parentObject();
    eng::Engine::Current().Get<eng::ObjectPool>().Retire(parent ? parent : object());
}

void Traffic_PickUps_Text::Inspect(eng::Inspector& out) const { out.Field("once", once); }
