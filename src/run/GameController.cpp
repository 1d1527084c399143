#include "run/GameController.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/feedback/Feedback.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/InputTape.h"
#include "platform/log/Log.h"
#include "platform/render/Render.h"
#include "platform/core/StaticReset.h"
#include "profile/Numbers.h"
#include "profile/comunication.h"
#include "run/CarController.h"
#include "run/Level_Generator.h"
#include "run/RunWatch.h"

namespace {
const eng::StaticReset resetIns([] { GameController::ins = nullptr; });
// A build without the power-up panel meets it at every run start; saying so once is enough.
bool powerUpLabelsReported = false;
const eng::StaticReset resetPowerUpLabelsReported([] { powerUpLabelsReported = false; });

// The power-up panel shows only while the player has something in it to use.
bool OwnsAnyPowerUp(const comunication* p) {
    return p && std::any_of(p->powerUpCounts.begin(), p->powerUpCounts.end(), [](int count) { return count > 0; });
}


constexpr float kStartHurdleSpacing = 60.f;
constexpr float kBendRate = 0.05f;  // bend units per second of game time
constexpr float kHorizontalBendLimit = 2.f;
constexpr float kVerticalBendLow = -1.5f;
constexpr float kVerticalBendHigh = 0.f;
constexpr float kSteerEase = 0.2f;  // share of the gap closed per physics step
constexpr float kPowerUpSpeedShare = 0.5f;
constexpr int kWindlessCamera = 2;  // the high camera looks down past the wind effect

using eng::Show;

SoundManager* Sound() { return comunication::InfoControl ? comunication::InfoControl->audioMgr : nullptr; }

}  // namespace

// The run's first frame is drawn before Start: the fader already covers it with the picture
// the loading screen showed, or the road would show for a frame before the fade began.
void GameController::Awake() { ShowLoadingPicture(); }

void GameController::ShowLoadingPicture() {
    const comunication* p = Profile();
    const int id = p ? p->loadingID : 0;
    if (fader && id >= 0 && id < static_cast<int>(lbgs.size())) fader->sprite = lbgs[id];
}

void GameController::OnEnable() {
    eng::Time::timeScale = 0.f;
    eng::Log::Info(">>>>TimeMust Be Zero<<<<<<:" + numtext::Num(eng::Time::timeScale));
}

void GameController::OnDisable() { eng::Log::Info("---------------------------gharaki"); }

void GameController::OnDestroy() {
    if (ins == this) ins = nullptr;
    RunWatch::RunGone();
}

void GameController::Start() {
    RunWatch::RunStarting();
    Show(watchBar, RunWatch::watching());
    comunication* p = Profile();
    const int missionGems = p ? p->missionGems : 0;

    // Show the mission, publish this run as the live one, and find the scene, track and car.
    if (targetMission_Gems) targetMission_Gems->SetText(numtext::Num(missionGems));
    // The card names the whole target: the passes too, when the mission asks for any.
    if (targetMission_Passes) {
        const int passes = p ? p->missionOvertakes : 0;
        targetMission_Passes->SetText(numtext::Num(passes));
        Show(targetMission_Passes->object()->parentObject(), passes > 0);
    }
    ins = this;
    // What the first hit or pass reaches for is made now, with the scene, not in the middle of
    // play: the feedback and vibration services and the sound table.
    eng::Engine::Current().Get<eng::FeedbackSystem>();
    eng::Engine::Current().Get<eng::HapticsSystem>();
    SoundManager::Effects();
    curruntSceneID = eng::Engine::Current().scenes().activeSceneIndex();
    trackScr = GetComponent<Level_Generator>();
    if (trackScr) {
        trackScr->hurdleZ_Offset = kStartHurdleSpacing;
        trackSpeed = trackScr->moveSpeed;
    }
    carControllerParent = carScr ? carScr->object() : nullptr;

    // Only the controls of the player's steering mode show.
    const bool tilt = p && p->isTiltControl;
    Show(controlBtnTilt, tilt);
    Show(controlBtnLeft, !tilt);
    Show(controlBtnRight, !tilt);
    Show(controlBtnBrake, !tilt);

    // The first two tracks open on the mission target (time stands still behind it).
    if (opensWithTargetPanel) {
        ChangeScreens("target");
        eng::Log::Info("------+++++++++++++++++++++++-----" + numtext::Num(eng::Time::timeScale));
    }

    // The power-up panel shows only when the player owns something to use; its counts are
    // written once, here.
    if (steadyBtnPanel && OwnsAnyPowerUp(p)) {
        steadyBtnPanel->SetActive(true);
        sb_anim = steadyBtnPanel->GetComponent<eng::Animator>();
        if (sb_anim) sb_anim->SetBool("active", false);
        for (int id = 0; id < kPowerUpCount; ++id) {
            eng::SceneObject* b = steadyBtnPanel->child(kPowerUps[id].runSlot);
            if (!b) continue;
            const auto i = static_cast<std::size_t>(id);
            powerUpBtns[i] = b->GetComponent<eng::Button>();
            powerUpCountTxts[i] = b->child(0) ? b->child(0)->GetComponent<eng::Text>() : nullptr;
            if (powerUpBtns[i])
                powerUpBtns[i]->AddListener("GameController.Btn_" + std::string(kPowerUps[id].name), [this, id] { UsePowerUp(id); });
        }
    } else {
        Show(steadyBtnPanel, false);
    }
    bool labelsFound = true;
    for (eng::Text* label : powerUpCountTxts) labelsFound = labelsFound && label;
    if (labelsFound) {
        for (std::size_t id = 0; id < powerUpCountTxts.size(); ++id)
            powerUpCountTxts[id]->SetText("x" + numtext::Num(p ? p->powerUpCounts[id] : 0));
    } else if (!powerUpLabelsReported) {
        powerUpLabelsReported = true;
        eng::Log::Warning("Power-up count labels not found (no power-up panel in this run); counts not shown");
    }

    // Place the chosen car, then start the game screen (time runs).
    LoadMyCar(p ? p->catID : 0, p ? p->carID : 0);
    ChangeScreens("game");

    // What the mission adds up to (a mission without overtakes hides their counter), and the
    // armour each hit takes.
    const int missionOvertakes = p ? p->missionOvertakes : 0;
    if (missionOvertakes <= 0) {
        totalCollectableItems = static_cast<float>(missionGems);
        if (overtakeCounter) Show(overtakeCounter->object()->parentObject(), false);
    } else {
        totalCollectableItems = static_cast<float>(missionOvertakes + missionGems);
    }
    // The counters read against the mission from the first frame, not "0/0" until the first gem.
    ShowMissionCounters();
    curruntArmour = 1.f;
    if (armourhBar) armourhBar->SetFill(1.f);
    armourStrength = (curruntArmour - (p ? p->missionArmour : 0.f)) / 3.f;

    // Run music, the fade-in from the loading screen's picture, and the wind effect.
    if (SoundManager* s = Sound()) s->PlayMusic(false);
    fBr = 1.f;
    ShowLoadingPicture();
    if (fader) {
        fader->object()->SetActive(true);
        fader->color = eng::Color::HSV(0.f, 0.f, fBr);
    }
    isFading = true;
    wind = object()->child(1);
}

void GameController::LoadMyCar(int carCatagory, int carIndex) {
    const std::vector<const eng::Template*>* byCategory[] = {&car1, &car2, &car3, &car4, &car5};
    auto pick = [&](int cat, int idx) -> const eng::Template* {
        if (cat < 0 || cat >= 5) return nullptr;
        const auto& cars = *byCategory[cat];
        if (idx < 0 || idx >= static_cast<int>(cars.size())) return nullptr;
        return cars[idx];
    };
    const eng::Template* model = pick(carCatagory, carIndex);
    if (!model) {
        // A damaged or hand-edited save can name a car the catalogue does not have.
        eng::Log::Warning("Selected car " + numtext::Num(carCatagory) + "/" + numtext::Num(carIndex) +
                          " (category/index) is not in the catalogue; using car 0 of category 0");
        model = pick(0, 0);
        if (!model) {
            eng::Log::Error("The run scene has no car templates; no car was spawned");
            return;
        }
    }
    eng::World& world = object()->world();
    carOBJ = world.Instantiate(*model);
    eng::SceneObject* mount = nullptr;
    if (carControllerParent && carControllerParent->child(0)) mount = carControllerParent->child(0)->child(0);
    if (!mount) mount = carControllerParent;
    if (mount) carOBJ->transform()->SetParent(mount->transform(), false);
    eng::Transform* tr = carOBJ->transform();
    tr->localPosition = eng::Vec3(0.f);
    tr->localEulerAngles = eng::Vec3(0.f);
    tr->localScale = eng::Vec3(1.f);

    if (carScr)
        if (eng::SceneObject* body = carOBJ->child(0))
            if (auto* look = body->GetComponent<eng::MeshRenderer>(); look && look->mesh)
                carScr->FitShadow(look->mesh->boundsMin, look->mesh->boundsMax, shadowSpread);

    eng::SceneObject* markers = carOBJ->child(1);
    if (!markers) return;
    auto at = [&](int i) { return markers->child(i) ? markers->child(i)->transform()->localPosition : eng::Vec3(0.f); };
    posFL = at(0);
    posFR = at(1);
    posRL = at(2);
    posRR = at(3);
    if (carScr) carScr->UpdateWheelPos(posFR, posFL, posRR, posRL);
    markers->SetActive(false);
}

void GameController::Update() {
    // The back key leaves a watch at any time; the recording's own back presses pause it as
    // they paused the run.
    if (RunWatch::playing() && eng::Engine::Current().Get<eng::InputTape>().TakeLiveBack()) Btn_LeaveWatch();
    // The distance and the chain's clock run in game time, and only while the run goes on.
    if (runEnd_ == RunEnd::None && trackScr) score.Drive(trackScr->moveSpeed, eng::Time::deltaTime);
    UpdateSpeedReadout();
    if (!isSteadyBarActive) return;
    if (steadyTimmer > 0.f) {
        steadyTimmer -= eng::Time::deltaTime;
        if (steadyBarFront) steadyBarFront->SetFill(steadyTimmer / t);
        return;
    }
    Show(steadyBar, false);
    StopPowerUpTick();
    comunication* p = Profile();
    if (!OwnsAnyPowerUp(p)) Show(steadyBtnPanel, false);
    if (trackScr) trackScr->moveSpeed = trackSpeed;
    for (eng::Button* b : powerUpBtns)
        if (b) b->interactable = true;
    isSteadyBarActive = false;
}

void GameController::FixedUpdate() {
    const float dt = eng::Time::deltaTime;
    // hShift and vShift hold the direction of each sway and flip at its limits. From -2 to 2 at
    // 0.05 a second takes 80 seconds, from -1.5 to 0 takes 30, so the two bends drift against each
    // other.
    if (hShift) {
        horizontalShift += kBendRate * dt;
        if (horizontalShift >= kHorizontalBendLimit) hShift = false;
    } else {
        horizontalShift -= kBendRate * dt;
        if (horizontalShift <= -kHorizontalBendLimit) hShift = true;
    }
    if (vShift) {
        verticalShift += kBendRate * dt;
        if (verticalShift >= kVerticalBendHigh) vShift = false;
    } else {
        verticalShift -= kBendRate * dt;
        if (verticalShift <= kVerticalBendLow) vShift = true;
    }
    if (curvedController) {
        curvedController->verticalBendSize = verticalShift;
        curvedController->horizontalBendSize = horizontalShift;
    }
    // Towards a held xIn of 1 the input goes 0.2, 0.36, 0.488 and so on. In tilt mode the car's
    // own Update overwrites the result.
    if (carScr) carScr->xInput += (xIn - carScr->xInput) * kSteerEase;
    if (isFading) {
        // Brightness falls from 1 by the elapsed time, so the picture darkens fully in about one
        // second of game time.
        fBr -= dt;
        if (fader) fader->color = eng::Color::HSV(0.f, 0.f, fBr);
        if (fBr <= 0.f) {
            if (fader) fader->object()->SetActive(false);
            isFading = false;
        }
    }
}

// The argument becomes the steering target: positive steers right, negative left. Zero also clears
// the car's input at once, since easing alone would leave 80 percent of it after the first step.
void GameController::Btn_Turn_Down(int i) {
    if (i == 0 && carScr) carScr->xInput = 0.f;
    xIn = static_cast<float>(i);
}

void GameController::Btn_CameraSwith() {
    if (vCams.empty()) return;
    // The whole list goes off before the next camera goes on, so at most one of them is left
    // active; with three, the id runs 0, 1, 2, 0.
    for (eng::VirtualCamera* cam : vCams)
        if (cam) cam->object()->SetActive(false);
    vCamID = vCamID + 1 >= static_cast<int>(vCams.size()) ? 0 : vCamID + 1;
    eng::Log::Info("virtual camera id: " + numtext::Num(vCamID));
    if (vCams[vCamID]) vCams[vCamID]->object()->SetActive(true);
    Show(wind, vCamID != kWindlessCamera);
}

// Toggles instead of setting, and ActivateSteadyBar calls it as well, so the outcome depends on
// the state before. isSBActive flips even without an animator.
void GameController::Btn_Steady() {
    isSBActive = !isSBActive;
    if (!sb_anim) return;
    sb_anim->SetBool("active", isSBActive);
    sb_anim->SetLayerWeight(1, isSBActive ? 0.f : 1.f);
}

void GameController::UsePowerUp(int id) {
    const PowerUp& row = kPowerUps[id];
    comunication* p = Profile();
    int* count = p ? &p->powerUpCounts[static_cast<std::size_t>(id)] : nullptr;
    if (!count || *count <= 0) return;
    --*count;
    p->Save();
    ActivateSteadyBar(static_cast<float>(row.seconds));
    if (eng::Button* b = powerUpBtns[static_cast<std::size_t>(id)]) b->interactable = false;
}

void GameController::ActivateSteadyBar(float sTime) {
    if (steadyBar && steadyBar->child(0)) steadyBarFront = steadyBar->child(0)->GetComponent<eng::Image>();
    // The new time replaces the old: a turtle pressed with 8 seconds of parachute left leaves 5,
    // not 13. The full length is kept as the divisor for the bar in Update, so sTime must not be
    // zero.
    steadyTimmer = t = sTime;
    Show(steadyBar, true);
    isSteadyBarActive = true;
    // Worked out from trackSpeed, not the current speed, so overlapping power-ups do not halve
    // twice: from 20 both give 10.
    if (trackScr) trackScr->moveSpeed = trackSpeed * kPowerUpSpeedShare;
    Btn_Steady();
    if (SoundManager* s = Sound()) s->CreateTimmerSFX(sTime);
}

// A second power-up started while one runs shortens the first: its tick goes with it.
void GameController::StopPowerUpTick() {
    if (SoundManager* s = Sound()) s->StopTimmerSFX();
}

void GameController::StartSkiding(bool isStart) {
    braking_ = isStart;
    if (carScr) carScr->ActivateSkiding(isStart);
    if (!trackScr) return;
    trackScr->moveSpeed += isStart ? -skidLimit : skidLimit;
}

void GameController::Inspect(eng::Inspector& out) const {
    out.Field("curruntSceneID", curruntSceneID);
    out.Field("opensWithTargetPanel", opensWithTargetPanel);
    out.Field("carOBJ", carOBJ ? std::string_view(carOBJ->name) : "");
    out.Field("trackSpeed", trackSpeed);
    out.Field("xIn", xIn);
    out.Field("vCamID", vCamID);
    out.Field("horizontalShift", horizontalShift);
    out.Field("verticalShift", verticalShift);
    out.Field("isFading", isFading);
    out.Field("curruntArmour", curruntArmour);
    out.Field("armourStrength", armourStrength);
    out.Field("totalCollectableItems", totalCollectableItems);
    out.Field("curruntGemCount", curruntGemCount);
    out.Field("curruntOvertakeCount", curruntOvertakeCount);
    out.Field("quarvelShashka", quarvelShashka);
    out.Field("isSBActive", isSBActive);
    out.Field("isSteadyBarActive", isSteadyBarActive);
    out.Field("steadyTimmer", steadyTimmer);
    out.Field("metres", score.metres());
    out.Field("passes", score.passes());
    out.Field("chain", score.chain());
    out.Field("bestChain", score.bestChain());
}
