/*
 * Builds a driving scene by hand to exercise the renderer: a streaming road, a car, traffic, skid
 * lines, timed feedback and a UI canvas. Build creates the objects and hands the moving ones to a
 * TestSceneDriver on the root object, which then animates them from Update. The car itself stays
 * at the origin, and the sense of speed comes from sliding road and traffic towards negative z.
 * Renderers are given raw pointers to meshes the driver owns, so the driver must live as long as
 * they draw.
 */
#include "platform/backend/TestScene.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/feedback/Feedback.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"

namespace eng::sdl {
namespace {

// Appends six separate faces, 24 vertices and 36 indices, so corners are not shared and each face
// keeps a flat normal. Earlier contents stay, which lets several boxes form one mesh. lo must be
// below hi on each axis, or the normals point inwards.
void AddBox(Mesh& m, Vec3 lo, Vec3 hi, Color c) {
    const Vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& normal : n) {
        // Four corners of the face, wound about its normal.
        Vec3 u = std::fabs(normal.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        // Since u cross v gives the normal back, the corner order below runs counter-clockwise
        // seen from outside. u must not be parallel to the normal, hence X for the top and bottom
        // faces; otherwise this product would be zero.
        Vec3 v = glm::cross(normal, u);
        Vec3 centre = (lo + hi) * 0.5f + normal * (hi - lo) * 0.5f;
        Vec3 half = (hi - lo) * 0.5f;
        // The dot product picks the half extent along each face axis. For the van's +X face, half
        // is (1, 1, 2.5), so du is (0, 1, 0) and dv is (0, 0, 2.5).
        Vec3 du = u * glm::dot(glm::abs(u), half), dv = v * glm::dot(glm::abs(v), half);
        // Read before the corners are pushed, so the indices refer to this face and not to earlier
        // ones.
        auto base = static_cast<std::uint32_t>(m.positions.size());
        for (Vec3 p : {centre - du - dv, centre + du - dv, centre + du + dv, centre - du + dv}) {
            m.positions.push_back(p);
            m.normals.push_back(normal);
            m.colors.push_back(c);
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
    }
}

// Owns the scene's meshes and sky, and keeps the road streaming and the bend swinging.
class TestSceneDriver : public Behaviour {
public:
    // Held by pointer so that growing the vector leaves the Mesh addresses handed out by Make
    // unchanged.
    std::vector<std::unique_ptr<Mesh>> meshes;
    SkyMaterial sky;
    std::vector<SceneObject*> patches;
    std::vector<SceneObject*> traffic;
    CurvedWorldController* bend = nullptr;
    LineRenderer* skid[2] = {nullptr, nullptr};
    Image* fill = nullptr;
    Image* radial = nullptr;
    // Sets the road mesh length and patch spacing in Build and the wrap distance in Update, so
    // changing it after Build would open gaps or overlaps.
    float patchLength = 20.f;
    FeedbackPlayer* burst = nullptr;
    double nextBurst = 1.5;

    void Start() override { RenderSettings::SetSkybox(&sky); }

    void Update() override {
        float dt = Time::deltaTime;
        float span = patchLength * static_cast<float>(patches.size());
        for (SceneObject* p : patches) {
            Vec3& pos = p->transform()->localPosition;
            pos.z -= 30.f * dt;
            // With 30 patches of 20 the span is 600, so a patch passing -40 reappears near 560,
            // one length beyond the farthest. Its far edge is then at -20, already behind the
            // camera at -8.5. Adding the span instead of assigning a position keeps the overshoot,
            // and so the spacing.
            if (pos.z < -patchLength * 2.f) pos.z += span;
        }
        for (SceneObject* t : traffic) {
            Vec3& pos = t->transform()->localPosition;
            pos.z -= 12.f * dt;
            // Eight vans 32 apart cover 256, so a wrap of 260 puts the first van 36 behind the
            // last one and they do not bunch up.
            if (pos.z < -20.f) pos.z += 260.f;
        }
        float t = static_cast<float>(Time::time);
        if (bend) bend->horizontalBendSize = 2.f * std::sin(t * 0.4f);
        for (int s = 0; s < 2; ++s) {
            if (!skid[s]) continue;
            float x = s == 0 ? -0.8f : 0.8f;
            // Rewrites the whole line each update. The 0.3 phase step per point makes a wave along
            // the trail, and y of 0.02 lifts it above the lane markings, whose tops are at 0.01.
            for (int i = 0; i < skid[s]->positionCount(); ++i)
                skid[s]->SetPosition(i, Vec3(x + 0.6f * std::sin(t * 2.f + i * 0.3f), 0.02f, -1.5f - i * 0.6f));
        }
        // A burst, a flash and a shake every two seconds, as a hit would give.
        if (burst && Time::time >= nextBurst) {
            burst->PlayFeedbacks();
            // Steps from the planned time, not the current one, so frame timing does not make the
            // rhythm drift: 1.5, 3.5, 5.5.
            nextBurst += 2.0;
        }
        if (fill) fill->SetFill(0.5f + 0.5f * std::sin(t));
        // Sweeps from empty to full in four seconds, then starts over.
        if (radial) radial->SetFill(std::fmod(t * 0.25f, 1.f));
    }
};

Mesh* Make(TestSceneDriver& d, const char* name) {
    d.meshes.push_back(std::make_unique<Mesh>());
    d.meshes.back()->name = name;
    return d.meshes.back().get();
}

// Call after the last AddBox, so that the bounds take in the whole mesh.
void Finish(Mesh& m) { m.RecomputeBounds(); }

SceneObject* Ui(World& w, const char* name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size) {
    SceneObject* o = w.CreateObject(name, parent);
    auto* r = o->AddComponent<RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return o;
}

// The driver is made first because the later steps store their meshes, patches, traffic and UI
// images in it.
void Build(World& w) {
    SceneObject* root = w.CreateObject("RendererTest");
    auto* d = root->AddComponent<TestSceneDriver>();
    d->sky.name = "TestSky";
    d->sky.zenith = Color{0.22f, 0.42f, 0.85f, 1.f};
    d->sky.horizon = Color{0.85f, 0.88f, 0.95f, 1.f};
    // Fog takes the horizon colour so that distant road blends into the sky. Patches wrap to about
    // z 560, well past fogEnd.
    d->sky.fog = d->sky.horizon;
    d->sky.fogStart = 60.f;
    d->sky.fogEnd = 380.f;

    SceneObject* cam = w.CreateObject("Camera");
    cam->transform()->localPosition = Vec3(0.f, 4.2f, -8.5f);
    cam->transform()->localEulerAngles = Vec3(14.f, 0.f, 0.f);
    cam->AddComponent<VirtualCamera>();
    d->bend = cam->AddComponent<CurvedWorldController>();
    d->bend->verticalBendSize = -1.5f;

    Mesh* road = Make(*d, "road");
    AddBox(*road, Vec3(-6.f, -0.1f, 0.f), Vec3(6.f, 0.f, d->patchLength), Color{0.25f, 0.25f, 0.27f, 1.f});
    AddBox(*road, Vec3(-30.f, -0.15f, 0.f), Vec3(-6.f, -0.05f, d->patchLength), Color{0.25f, 0.55f, 0.25f, 1.f});
    AddBox(*road, Vec3(6.f, -0.15f, 0.f), Vec3(30.f, -0.05f, d->patchLength), Color{0.25f, 0.55f, 0.25f, 1.f});
    // Dashes at -2 and 2 split the 12 wide road into three lanes centred on -4, 0 and 4, the x
    // positions used for traffic. A dash covers 6 of the 20 units, so it repeats with gaps of 14.
    for (float x : {-2.f, 2.f}) AddBox(*road, Vec3(x - 0.1f, 0.f, 2.f), Vec3(x + 0.1f, 0.01f, 8.f), Color::White());
    for (float x : {-5.7f, 5.6f}) AddBox(*road, Vec3(x, 0.f, 0.f), Vec3(x + 0.1f, 0.01f, d->patchLength), Color{0.95f, 0.85f, 0.2f, 1.f});
    Finish(*road);
    for (int i = 0; i < 30; ++i) {
        SceneObject* p = w.CreateObject("Patch");
        p->transform()->localPosition = Vec3(0.f, 0.f, i * d->patchLength - 10.f);
        // The 30 patches share one mesh; just their transforms differ.
        p->AddComponent<MeshRenderer>()->mesh = road;
        d->patches.push_back(p);
    }

    Mesh* car = Make(*d, "car");
    AddBox(*car, Vec3(-0.9f, 0.3f, -2.f), Vec3(0.9f, 0.9f, 2.f), Color{0.85f, 0.1f, 0.08f, 1.f});
    AddBox(*car, Vec3(-0.75f, 0.9f, -1.f), Vec3(0.75f, 1.4f, 0.9f), Color{0.15f, 0.2f, 0.3f, 1.f});
    // x is a wheel's left side, so -0.95 and 0.65 are mirror images once 0.3 is added. The wheels
    // stick out 0.05 beyond the body.
    for (float x : {-0.95f, 0.65f})
        for (float z : {-1.4f, 1.1f}) AddBox(*car, Vec3(x, 0.f, z), Vec3(x + 0.3f, 0.6f, z + 0.6f), Color{0.05f, 0.05f, 0.05f, 1.f});
    Finish(*car);
    SceneObject* player = w.CreateObject("Car");
    player->AddComponent<MeshRenderer>()->mesh = car;
    SceneObject* hit = w.CreateObject("HitFeedback", player->transform());
    hit->transform()->localPosition = Vec3(0.f, 1.f, 2.f);
    d->burst = hit->AddComponent<FeedbackPlayer>();
    FeedbackEffect sparks;
    sparks.kind = FeedbackKind::ParticleBurst;
    sparks.duration = 0.8f;
    sparks.amplitude = 6.f;
    sparks.count = 40;
    sparks.size = 0.3f;
    sparks.color = Color{1.f, 0.8f, 0.2f, 1.f};
    FeedbackEffect flash;
    flash.kind = FeedbackKind::ScreenFlash;
    flash.duration = 0.4f;
    flash.color = Color{1.f, 0.2f, 0.1f, 0.35f};
    FeedbackEffect shake;
    shake.kind = FeedbackKind::CameraShake;
    shake.duration = 0.4f;
    shake.amplitude = 0.2f;
    // The effects are copied here, so they must be filled in before this line.
    d->burst->effects = {sparks, flash, shake};

    Mesh* van = Make(*d, "van");
    AddBox(*van, Vec3(-1.f, 0.2f, -2.5f), Vec3(1.f, 2.2f, 2.5f), Color::White());
    Finish(*van);
    const Color colours[] = {{0.2f, 0.5f, 0.9f, 1.f}, {0.95f, 0.75f, 0.1f, 1.f}, {0.3f, 0.8f, 0.4f, 1.f}, {0.9f, 0.9f, 0.9f, 1.f}};
    for (int i = 0; i < 8; ++i) {
        SceneObject* t = w.CreateObject("Traffic");
        // Lanes repeat every three vans and colours every four, so no two of the eight share both.
        t->transform()->localPosition = Vec3((i % 3 - 1) * 4.f, 0.f, 25.f + i * 32.f);
        auto* mr = t->AddComponent<MeshRenderer>();
        mr->mesh = van;
        mr->color = colours[i % 4];
        d->traffic.push_back(t);
    }

    for (int s = 0; s < 2; ++s) {
        SceneObject* o = w.CreateObject("Skid");
        auto* line = o->AddComponent<LineRenderer>();
        line->width = 0.3f;
        line->color = Color{0.05f, 0.05f, 0.05f, 0.8f};
        // Reserves the points that Update fills in; it loops over positionCount, so the length is
        // set just here.
        line->SetPositionCount(12);
        d->skid[s] = line;
    }

    SceneObject* canvasObj = w.CreateObject("Canvas");
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->referenceResolution = Vec2(1920.f, 1080.f);
    Transform* ct = canvasObj->transform();
    SceneObject* bar = Ui(w, "TopBar", ct, Vec2(0, 1), Vec2(1, 1), Vec2(0, -60), Vec2(0, 120));
    bar->AddComponent<Image>()->color = Color{0.f, 0.f, 0.f, 0.45f};
    SceneObject* label = Ui(w, "Gems", bar->transform(), Vec2(0, 0), Vec2(0.5f, 1), Vec2(40, 0), Vec2(-40, 0));
    auto* text = label->AddComponent<Text>();
    text->fontSize = 56.f;
    text->alignment = TextAnchor::MiddleLeft;
    text->SetText("<color=yellow>Gems</color> 12  <color=#66ff66>Passed</color> 3/10");
    SceneObject* track = Ui(w, "Timer", bar->transform(), Vec2(0.55f, 0.3f), Vec2(0.95f, 0.7f), Vec2(0, 0), Vec2(0, 0));
    track->AddComponent<Image>()->color = Color{0.1f, 0.1f, 0.1f, 0.8f};
    SceneObject* fillObj = Ui(w, "TimerFill", track->transform(), Vec2(0, 0), Vec2(1, 1), Vec2(0, 0), Vec2(-8, -8));
    d->fill = fillObj->AddComponent<Image>();
    d->fill->type = ImageType::Filled;
    d->fill->color = Color{0.2f, 0.85f, 0.3f, 1.f};
    SceneObject* dial = Ui(w, "Dial", ct, Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(-140, 120), Vec2(180, 180));
    d->radial = dial->AddComponent<Image>();
    d->radial->type = ImageType::Filled;
    d->radial->fillMethod = FillMethod::Radial360;
    d->radial->color = Color{1.f, 0.6f, 0.1f, 0.9f};
    for (int side = 0; side < 2; ++side) {
        SceneObject* b = Ui(w, side == 0 ? "Left" : "Right", ct, Vec2(side, 0), Vec2(side, 0),
                            Vec2(side == 0 ? 170 : -170, 150), Vec2(220, 220));
        b->AddComponent<Image>()->color = Color{1.f, 1.f, 1.f, 0.55f};
        b->AddComponent<Button>();
        SceneObject* arrow = Ui(w, "Label", b->transform(), Vec2(0, 0), Vec2(1, 1), Vec2(0, 0), Vec2(0, 0));
        auto* t = arrow->AddComponent<Text>();
        t->fontSize = 90.f;
        t->bold = true;
        t->color = Color{0.1f, 0.1f, 0.1f, 1.f};
        t->SetText(side == 0 ? "<" : ">");
    }
    SceneObject* sliderObj = Ui(w, "Volume", ct, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 70), Vec2(500, 50));
    // With no Image and no children, this object gets the slider look that UiRenderer draws
    // itself.
    sliderObj->AddComponent<Slider>()->SetValueWithoutNotify(0.65f);
}

}  // namespace

SceneDef RendererTestScene() { return SceneDef{"RendererTest", Build, nullptr}; }

}  // namespace eng::sdl
