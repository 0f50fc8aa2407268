#include "platform/sdl/QualityProbe.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdl/SdlBackend.h"

#include <algorithm>
#include <chrono>

namespace ash::sdl {
namespace {

// The probe room fills the view with lit, textured surfaces much as a level does: at 1280x720 on
// Mesa's software GL its frame matched the demonstration level's (15 ms against 15 ms).
constexpr double kLevelPerProbe = 1.0;
constexpr double kBudgetMs = 1000.0 / 60.0;
// Past this the probe stops; a level it had no time for is estimated from the one above it with what
// dropping a shadow level saved on the demonstration level (bench_render on one rasteriser thread:
// 107, 95 and 70 ms at levels 2, 1 and 0), less than it saves in the room.
constexpr double kProbeLimitMs = 600;
constexpr double kCostBelow[QualityLevels::kHighest] = {0.73, 0.89};  // level n's cost per level n+1's
constexpr int kTimedFrames = 3;

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

MeshRenderer* Piece(GameObject* root, Vec3 pos, Vec3 scale, const char* material) {
    auto* go = GameObject::Create("Piece", root);
    go->transform().SetPosition(pos);
    go->transform().SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->materials = {material};
    return r;
}

Light* AddLight(GameObject* root, LightType type, Vec3 pos, Vec3 euler, bool shadows) {
    auto* go = GameObject::Create("Light", root);
    go->transform().SetPosition(pos);
    go->transform().SetEulerAngles(euler);
    auto* l = go->AddComponent<Light>();
    l->type = type;
    l->shadows = shadows;
    l->range = 14;
    l->spotAngle = 60;
    return l;
}

}  // namespace

QualityLevels ChooseQuality(const QualityMeasurement& m) {
    double ms[QualityLevels::kHighest + 1];
    for (int level = QualityLevels::kHighest; level >= 0; --level) {
        ms[level] = m.frameMs[level];
        if (ms[level] <= 0 && level < QualityLevels::kHighest) ms[level] = ms[level + 1] * kCostBelow[level];
    }
    QualityLevels q;
    q.shadows = 0;
    for (int level = QualityLevels::kHighest; level > 0; --level)
        if (ms[level] > 0 && ms[level] * kLevelPerProbe <= kBudgetMs) {
            q.shadows = level;
            break;
        }
    // A machine that cannot afford the sun's shadows is spared most particles too.
    q.effects = q.shadows;
    return q;
}

QualityMeasurement MeasureQuality(SdlBackend& backend) {
    QualityMeasurement m;
    Engine* engine = Engine::Current();
    if (!engine) return m;
    const double start = NowMs();
    int w = std::max(backend.window().width(), 1), h = std::max(backend.window().height(), 1);
    RenderTarget target;
    target.Ensure(w, h);

    GameObject* root = GameObject::Create("QualityProbe");
    Piece(root, {0, -0.1f, 8}, {20, 0.2f, 24}, "Floor");
    Piece(root, {0, 2, 20}, {20, 4, 0.3f}, "Wall");
    Piece(root, {-10, 2, 8}, {0.3f, 4, 24}, "Wall");
    Piece(root, {10, 2, 8}, {0.3f, 4, 24}, "Concrete");
    MeshRenderer* moving = nullptr;
    for (int i = 0; i < 10; ++i)
        moving = Piece(root, {-7.f + 1.6f * static_cast<float>(i), 0.5f, 6.f + static_cast<float>(i % 3) * 3},
                       {1, 1, 1}, "Metal");
    AddLight(root, LightType::Directional, {0, 10, 0}, {50, 30, 0}, true);
    AddLight(root, LightType::Spot, {0, 3.8f, 10}, {90, 0, 0}, true);
    for (int i = 0; i < 4; ++i)
        AddLight(root, LightType::Point, {-6.f + 4.f * static_cast<float>(i), 3, 12}, {0, 0, 0}, false);

    RenderView view = RenderView::Perspective({0, 1.7f, -2}, Quat(1, 0, 0, 0), 60,
                                              static_cast<float>(w) / static_cast<float>(h), 0.3f, 100);
    view.width = w;
    view.height = h;
    SceneRenderer& scene = backend.scene();
    const QualityLevels before = scene.quality();

    // The empty frame: clear and wait, as the frame itself does.
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
    for (int i = 0; i <= kTimedFrames; ++i) {
        double t = NowMs();
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
        if (i > 0) m.emptyMs += (NowMs() - t) / kTimedFrames;
    }
    // The limit counts from the first timed frame: the very first frame builds shaders and loads
    // textures (which the game's first frame would otherwise do), and the full level is always timed.
    double timing = -1;
    auto overLimit = [&] { return timing >= 0 && NowMs() - timing > kProbeLimitMs; };
    int frame = 0;
    for (int level = QualityLevels::kHighest; level >= 0; --level) {
        QualityLevels q;
        q.shadows = level;
        scene.SetQuality(q);
        double sum = 0;
        int timed = 0;
        for (int i = 0; i <= kTimedFrames; ++i) {
            // A crate that moves makes every frame draw its shadow maps again, as walking does.
            moving->transform().SetPosition({4.f, 0.5f + 0.01f * static_cast<float>(++frame), 9.f});
            glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
            double t = NowMs();
            scene.Render(view);
            glFinish();
            if (timing < 0) timing = NowMs();
            if (i > 0) sum += NowMs() - t, ++timed;  // a level's first frame builds its shaders
            if (overLimit()) break;
        }
        if (timed > 0) m.frameMs[level] = sum / timed;
        // Once a level fits, the cheaper ones would too.
        if (timed > 0 && m.frameMs[level] * kLevelPerProbe <= kBudgetMs) break;
        if (overLimit()) break;
    }
    scene.SetQuality(before);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    engine->DestroyImmediate(root);
    m.totalMs = NowMs() - start;
    return m;
}

QualityLevels ChooseQualityAtFirstStart(SdlBackend& backend) {
    if (QualityLevels::Chosen()) return QualityLevels::FromPrefs();
    QualityMeasurement m = MeasureQuality(backend);
    QualityLevels q = ChooseQuality(m);
    // A level already stored (chosen by the player) stays.
    const QualityLevels stored = QualityLevels::FromPrefs();
    if (Prefs::HasKey(QualityLevels::kShadowKey)) q.shadows = stored.shadows;
    if (Prefs::HasKey(QualityLevels::kEffectKey)) q.effects = stored.effects;
    q.Store();
    Log::Info(
        "quality: shadow level {}, effect level {} (room frame {:.1f}/{:.1f}/{:.1f} ms at shadow levels "
        "2/1/0, empty {:.2f} ms, measured in {:.0f} ms)",
        q.shadows, q.effects, m.frameMs[2], m.frameMs[1], m.frameMs[0], m.emptyMs, m.totalMs);
    return q;
}

}  // namespace ash::sdl
