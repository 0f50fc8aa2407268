// Timers, activators, movers, the camera shake and the light scripts.
#include "platform/animation/Animation.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestEngine.h"
#include "world/Activators.h"
#include "world/CameraShake.h"
#include "world/Display.h"
#include "world/Lights.h"
#include "world/Motion.h"
#include "world/Timer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ash::test {

// Counts the copies a CreateObjectAfterDestroy brings to life.
class SpawnCounter : public Component {
  public:
    // Static, so the count outlives the copies and their scene. Each test that reads it must first
    // set it to zero.
    static inline int born = 0;
    void Awake() override { ++born; }
};
// No test adds this component in code: the copies get it from loaded content, which needs the
// class registered by name.
ASH_REGISTER(SpawnCounter, Component) {}

namespace {

// Shared by the tests below. Its helpers build objects that start switched off, so a component can
// be set up before it first becomes enabled or a call can be seen switching something on.
class TimerTest : public EngineTest {
  protected:
    // Runs `seconds` of frames at 60 per second.
    void Seconds(float seconds) { Step(static_cast<int>(std::lround(seconds * 60))); }
    // A timer whose call switches `target` on.
    Timer* AddTimer(GameObject* target, Timer::ActivationType type, float delay) {
        GameObject* g = GameObject::Create("Timer");
        // A timer of type OnEnable begins to count when its object is switched on, so delay and
        // call must be in place by then.
        g->SetActive(false);
        auto* t = g->AddComponent<Timer>();
        t->activationType = type;
        t->delayTime = delay;
        CallArgument on;
        on.kind = CallArgument::Kind::Bool;
        on.boolValue = true;
        // The call is stored as names and an argument, the way a level configures it, and is
        // resolved when the timer fires.
        t->targetEvent.Add(target, "GameObject", "SetActive", on);
        g->SetActive(true);
        return t;
    }
    GameObject* Hidden(const std::string& name) {
        GameObject* g = GameObject::Create(name);
        g->SetActive(false);
        return g;
    }
};

TEST_F(TimerTest, ATimerCountsRealTimeSoItFiresWhileTheGameIsPaused) {
    GameObject* door = Hidden("Door");
    AddTimer(door, Timer::ActivationType::OnEnable, 1);
    // A timer that used scaled time would stand still from here on and never fire.
    Time::SetTimeScale(0);
    Seconds(0.9f);
    EXPECT_FALSE(door->activeSelf());
    // 54 + 12 frames make 1.1 s, just past the delay.
    Seconds(0.2f);
    EXPECT_TRUE(door->activeSelf());
    // The scale is global state and is set back for whatever runs next.
    Time::SetTimeScale(1);
}

TEST_F(TimerTest, ATimerThatNeedsActivationWaitsForItsStartAndTakesItsOwnDelay) {
    GameObject* door = Hidden("Door");
    Timer* t = AddTimer(door, Timer::ActivationType::NeedActivation, 10);
    // Shows that switching the object on has not started this type.
    Seconds(3);
    EXPECT_FALSE(door->activeSelf());
    // As a configured call or the runner names it: StartTimer with the seconds.
    std::string result, error;
    // Two seconds, deliberately unlike the configured ten, so that the time of firing tells which
    // value was used. The span below only points at this variable.
    const Arg seconds = 2.f;
    ASSERT_TRUE(Registry::Invoke(*t, "StartTimer", std::span<const Arg>(&seconds, 1), result, error))
        << error;
    Seconds(1.9f);
    EXPECT_FALSE(door->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(door->activeSelf()) << "two seconds, whatever the delay";

    // Switched off by hand, so that a second firing would show.
    door->SetActive(false);
    Seconds(3);
    EXPECT_FALSE(door->activeSelf()) << "it fires once per start";
    // Without an argument the configured ten seconds apply. The stop comes after five, and the
    // further ten would have covered the rest.
    t->StartTimer();
    Seconds(5);
    t->StopTimer();
    Seconds(10);
    EXPECT_FALSE(door->activeSelf()) << "stopped before its ten seconds";
}

// Two kinds of wait are told apart: the one started on enabling, which StopCorout can cancel, and
// the one from StartTimer, which it can't. Switching the object off ends both.
TEST_F(TimerTest, StopCoroutStopsOnlyTheRememberedWait) {
    GameObject* lamp = Hidden("Lamp");
    GameObject* g = Hidden("Switch");
    auto* e = g->AddComponent<EnableTimer>();
    e->targetGO = lamp;
    // All must be set before the object is switched on, because that starts the first wait.
    e->time = 1;
    g->SetActive(true);  // starts the remembered wait
    e->StopCorout();
    Seconds(1.5f);
    EXPECT_FALSE(lamp->activeSelf()) << "the wait started on enable was cancelled";

    e->StartTimer();
    e->StopCorout();
    Seconds(1.1f);
    EXPECT_TRUE(lamp->activeSelf()) << "StartTimer's wait is not the remembered one";

    lamp->SetActive(false);
    // This wait ends with the switch-off. Switching on starts a new remembered one, which
    // StopCorout then cancels, so nothing is left to light the lamp.
    e->StartTimer();
    g->SetActive(false);
    g->SetActive(true);
    e->StopCorout();
    Seconds(1.5f);
    EXPECT_FALSE(lamp->activeSelf()) << "switching the object off cancels every wait";
}

TEST_F(TimerTest, DisableGOsSwitchOffsTouchOnlyWhatTheyName) {
    struct Case {
        const char* what;
        // A pointer to the member function lets one loop run all four methods.
        void (DisableGO::*op)();
        bool withTarget;
        // The states expected after the call. Only the first method falls back to its own object
        // when no target is set.
        bool selfActive, targetActive;
    } cases[] = {
        {"first, no target: this object", &DisableGO::DisableFirst, false, false, true},
        {"first", &DisableGO::DisableFirst, true, true, false},
        {"second, no target: nothing", &DisableGO::DisableSecond, false, true, true},
        {"second", &DisableGO::DisableSecond, true, true, false},
        {"third, no target: nothing", &DisableGO::DisableThird, false, true, true},
        {"third", &DisableGO::DisableThird, true, true, false},
        {"fourth, no target: nothing", &DisableGO::DisableFourth, false, true, true},
        {"fourth", &DisableGO::DisableFourth, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* self = GameObject::Create("Switch");
        GameObject* target = GameObject::Create("Target");
        auto* d = self->AddComponent<DisableGO>();
        // One object serves as target for all four fields, so the expectation is the same
        // whichever field the method reads.
        if (c.withTarget) d->targetGo = d->secondTargetGo = d->thirdTargetGo = d->fourTargetGo = target;
        (d->*c.op)();
        EXPECT_EQ(self->activeSelf(), c.selfActive);
        EXPECT_EQ(target->activeSelf(), c.targetActive);
        Destroy(self);
        Destroy(target);
        Step();
    }
    GameObject* self = GameObject::Create("Switch");
    GameObject* target = GameObject::Create("Target");
    auto* d = self->AddComponent<DisableGO>();
    d->secondType = DisableGO::Type::Destroy;
    d->secondTargetGo = target;
    d->DisableSecond();
    // The destruction is complete after a frame, and the reference then reads as null.
    Step();
    EXPECT_EQ(d->secondTargetGo.get(), nullptr) << "destroyed";
}

TEST_F(TimerTest, APlacedObjectRunsItsPlayOrItsEditorListAtStart) {
    for (bool inLevel : {true, false}) {
        SCOPED_TRACE(inLevel);
        RestartEngine();
        // The engine object is the only difference between the two rounds, so it alone decides
        // which list runs.
        if (inLevel) GameObject::Create("_ENGINE_");
        GameObject* playLook = GameObject::Create("PlayLook");
        GameObject* editorLook = GameObject::Create("EditorLook");
        CallArgument off;
        // The value is left at its default of false, so the call switches its target off.
        off.kind = CallArgument::Kind::Bool;
        auto* a = GameObject::Create("Placed")->AddComponent<ActivateInGame>();
        a->eventAfterStartInGame.Add(playLook, "GameObject", "SetActive", off);
        a->eventAfterStartInEditor.Add(editorLook, "GameObject", "SetActive", off);
        Step();
        // The list that ran has switched its object off, while the other object is untouched.
        EXPECT_EQ(playLook->activeSelf(), !inLevel);
        EXPECT_EQ(editorLook->activeSelf(), inLevel);
    }
}

TEST_F(TimerTest, AMechanismStartsAtOnceOrASecondLaterAndRefreshPutsItsPartBack) {
    for (bool delayed : {false, true}) {
        SCOPED_TRACE(delayed);
        GameObject* g = Hidden("Mechanism");
        GameObject* part = GameObject::Create("Piston", g);
        auto* anim = g->AddComponent<Animation>();
        // Otherwise the clip would start by itself and hide the mechanism's own delay.
        anim->playAutomatically = false;
        AnimationClip clip;
        clip.name = "Work";
        // Far longer than the test waits, so a clip that isn't playing was not started rather than
        // already finished.
        clip.length = 10;
        anim->AddClip(clip);
        auto* m = g->AddComponent<Mechanism>();
        m->startDelay = delayed;
        g->SetActive(true);
        Seconds(0.5f);
        EXPECT_EQ(anim->isPlaying(), !delayed);
        // 1.1 s in total, past the one-second delay.
        Seconds(0.6f);
        EXPECT_TRUE(anim->isPlaying());
        // Displaced first, so that Refresh has something to undo.
        part->transform().SetLocalPosition({0, 0.2f, 0});
        m->Refresh();
        // Refresh gives the part a fixed height of 1.7. It is neither the 0.2 just set nor the 0
        // at which the part was created.
        EXPECT_EQ(part->transform().localPosition(), Vec3(0, 1.7f, 0));
        // Refresh restarts the mechanism with its delay, so a delayed one stands still again at
        // this moment.
        EXPECT_EQ(anim->isPlaying(), !delayed) << "started again the same way";
    }
}

TEST_F(TimerTest, AFlickeringLightIsOnExactlyWhenItsDrawIsAtMostItsSpeed) {
    struct Case {
        float speed;
        int fewestOn, mostOn;  // of 200 frames
    } cases[] = {{0, 0, 0}, {0.5f, 60, 140}, {1, 200, 200}};
    // With even draws from 0 to 1, speed 0.5 lights about 100 of 200 frames with a standard
    // deviation near 7, so 60 to 140 leaves ample room. A single draw kept for the whole run would
    // give 0 or 200 and fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        GameObject* g = GameObject::Create("Flicker");
        auto* f = g->AddComponent<FlickeringLights>();
        f->flashingLight = GameObject::Create("Bulb", g)->AddComponent<Light>();
        f->speed = c.speed;
        int on = 0;
        for (int i = 0; i < 200; ++i) {
            Step();
            // Recomputes the rule from the draw the component publishes, so each frame is checked
            // without fixing the random sequence.
            EXPECT_EQ(f->flashingLight->enabled(), f->randomNumber <= c.speed);
            on += f->flashingLight->enabled();
        }
        EXPECT_GE(on, c.fewestOn) << "a fresh draw every frame";
        EXPECT_LE(on, c.mostOn);
    }
}

// Runs on a scene loaded from the test's own assets, because the difference between destroying an
// object and unloading its scene needs a real scene.
class LeftBehindTest : public TimerTest {
  protected:
    void SetUp() override {
        TimerTest::SetUp();
        assetsDir = FixtureDir("world");
        // The folder is set first and the engine restarted afterwards, so that it starts with the
        // fixture's assets.
        RestartEngine();
        SpawnCounter::born = 0;
        std::string err;
        ASSERT_TRUE(SceneManager::LoadSceneNow("Yard", &err)) << err;
        Step();
    }
};

TEST_F(LeftBehindTest, ADestroyedObjectLeavesItsCopyDuringPlayButNotWhenTheSceneGoes) {
    GameObject* point = GameObject::Create("Point");
    point->transform().SetPosition({3, 0, 4});
    GameObject* barrel = GameObject::Find("Barrel");
    ASSERT_NE(barrel, nullptr);
    // A copy is destroyed and the original barrel stays, so that the scene change below still has
    // one to take away.
    GameObject* second = Instantiate(*barrel);
    // The copy's debris must appear at this point and not at the barrel's own place.
    second->GetComponent<CreateObjectAfterDestroy>()->createPoint = point;
    Destroy(second);
    Step();
    EXPECT_EQ(SpawnCounter::born, 1);
    GameObject* debris = GameObject::Find("Debris");
    ASSERT_NE(debris, nullptr);
    EXPECT_EQ(debris->transform().position(), Vec3(3, 0, 4)) << "at its point";

    std::string err;
    // Unloading destroys the original barrel too. Were that treated like a destruction in play,
    // the count would rise to 2 and debris would turn up in the new scene.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Empty", &err)) << err;
    Step();
    EXPECT_EQ(SpawnCounter::born, 1) << "the old scene's barrel went with its scene";
    EXPECT_EQ(GameObject::Find("Debris"), nullptr);
}

TEST_F(TimerTest, ASecondShakeDuringTheFirstEndsWhereTheCameraStoodBeforeEither) {
    // A fixed seed makes the offsets the same in each run, so the check that the camera has moved
    // can't fail by chance.
    Random::Seed(7);
    GameObject* cam = GameObject::Create("Camera");
    cam->transform().SetLocalPosition({0.1f, 1.7f, -0.2f});
    auto* shake = cam->AddComponent<CameraShake>();
    shake->min = -1;
    shake->max = 1;
    ASSERT_EQ(CameraShake::Instance(), shake);
    shake->Shake(0.5f, 0.3f);
    // A third of the half-second shake, so the camera is away from its resting place when the
    // second one begins.
    Step(10);
    const Vec3 mid = cam->transform().localPosition();
    EXPECT_NE(mid, Vec3(0.1f, 1.7f, -0.2f));
    // The bound holds for x itself, not for its distance from the resting 0.1.
    EXPECT_LE(std::abs(mid.x), 0.3f);
    EXPECT_FLOAT_EQ(mid.z, -0.2f) << "only x and y shake";
    // Started from a displaced camera. Taking the current position as the resting place would
    // leave the camera off for good.
    shake->Shake(0.5f, 0.3f);
    // 30 frames after the first start its 0.5 s are over, but the second shake has run only a
    // third of a second.
    Step(20);
    EXPECT_TRUE(shake->shaking()) << "the second shake runs its own full time";
    Seconds(1);
    EXPECT_FALSE(shake->shaking());
    EXPECT_EQ(cam->transform().localPosition(), Vec3(0.1f, 1.7f, -0.2f));

    shake->Shake(5, 0.3f);
    Step(3);
    // Switching off cuts the shake short, so the position must be restored right then and not at
    // the shake's end.
    cam->SetActive(false);
    EXPECT_EQ(cam->transform().localPosition(), Vec3(0.1f, 1.7f, -0.2f)) << "switched off mid-shake";
}

// The platform stands for 2 s, sinks for 1.5 s and then switches its slab off. The test restarts
// it in the middle of the sinking.
TEST_F(TimerTest, ASinkingPlatformStandsSinksAndGoesAndARestartTakesItsFullTimeAgain) {
    GameObject* g = GameObject::Create("Platform");
    GameObject* slab = GameObject::Create("Slab", g);
    auto* sink = g->AddComponent<SinkAndDisable>();
    sink->StartSink();
    Seconds(1.9f);
    EXPECT_FLOAT_EQ(slab->transform().localPosition().y, 0) << "two seconds standing";
    Seconds(0.6f);
    // 2.5 s after the start, so the slab has been sinking for half a second.
    const float lowered = slab->transform().localPosition().y;
    EXPECT_LT(lowered, -0.2f);
    sink->StartSink();
    // Counted from the restart: 3.3 s is short of the 3.5 s, and 3.6 s is past it.
    Seconds(3.3f);
    EXPECT_TRUE(slab->activeSelf()) << "restarted: a full 3.5 seconds again";
    // The restart doesn't lift the slab back up: it goes on sinking from where it was.
    EXPECT_LT(slab->transform().localPosition().y, lowered);
    Seconds(0.3f);
    EXPECT_FALSE(slab->activeSelf());
}

TEST_F(TimerTest, MoversTurnAndTravelByTheirSpeeds) {
    GameObject* fan = GameObject::Create("Fan");
    auto* r = fan->AddComponent<RotationObject>();
    r->rotateVector = RotationObject::Vector::Y;
    r->rotateSpeed = 30;
    Seconds(1);
    // One frame turns the fan by half a degree, so the tolerance allows for a frame more or less.
    EXPECT_NEAR(fan->transform().eulerAngles().y, 30, 0.6f);

    GameObject* bolt = GameObject::Create("Bolt");
    // A quarter turn about y makes the object's forward point along the world's x axis, which
    // tells its own forward from the world's.
    bolt->transform().SetEulerAngles({0, 90, 0});
    auto* m = bolt->AddComponent<MoveTranslate>();
    m->speed = 4;
    m->startDelay = 0.5f;
    Seconds(0.5f);
    // At speed 4 a frame covers about 0.07, so 0.1 allows for one frame of movement at the end of
    // the delay.
    EXPECT_NEAR(bolt->transform().position().x, 0, 0.1f) << "waits first";
    Seconds(1);
    EXPECT_NEAR(bolt->transform().position().x, 4, 0.1f) << "then along its own forward";
}

TEST_F(TimerTest, WavesAndSwingsFollowTheirFormulas) {
    // Needs no object or frame, since Evaluate depends only on the fields and the time passed in.
    FlickeringLightsDimer d;
    d.frequency = 0.5f;
    struct Case {
        FlickeringLightsDimer::WaveFunction wave;
        // The bare wave before scaling. Its phase x is the fraction of time * frequency: 3.5 * 0.5
        // = 1.75 leaves 0.75 for the sawtooth, and the inverted one gives 1 - 0.25 = 0.75.
        float time, value;
    } cases[] = {
        {FlickeringLightsDimer::WaveFunction::sinus, 0.5f, 1},     // x = 0.25
        {FlickeringLightsDimer::WaveFunction::triangle, 0.5f, 0},  // 4x - 1
        {FlickeringLightsDimer::WaveFunction::triangle, 1.5f, 0},  // x = 0.75: 3 - 4x
        {FlickeringLightsDimer::WaveFunction::square, 1.5f, -1},
        {FlickeringLightsDimer::WaveFunction::sawtooth, 3.5f, 0.75f},  // only the fraction counts
        {FlickeringLightsDimer::WaveFunction::inverted_saw, 0.5f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wave));
        d.waveFunction = c.wave;
        d.amplitude = 2;
        d.offset = 0.5f;
        // The result is wave * amplitude + offset: the sinus peak of 1 becomes 2.5, the square's
        // -1 becomes -1.5.
        EXPECT_NEAR(d.Evaluate(c.time), c.value * 2 + 0.5f, 1e-4f);
    }

    PingPongColor p;
    p.frequency = 0.5f;
    p.startColor = Color(0, 0, 0, 1);
    p.targetColor = Color(1, 0.5f, 0, 0);
    EXPECT_EQ(p.At(0), Color(0, 0, 0, 1));
    // A quarter of the swing, halfway to the target. All four channels are blended, alpha
    // included.
    EXPECT_EQ(p.At(1), Color(0.5f, 0.25f, 0, 0.5f));
    EXPECT_EQ(p.At(2), Color(1, 0.5f, 0, 0));
    EXPECT_EQ(p.At(4), Color(0, 0, 0, 1)) << "one full swing takes 2 / frequency seconds";
}

TEST_F(TimerTest, LampsTakeTheirColoursOnLightAndModel) {
    GameObject* g = GameObject::Create("Lamp");
    // The lamp finds its light and its model among its children, so both are created before the
    // component.
    Light* light = GameObject::Create("LIGHT", g)->AddComponent<Light>();
    auto* model = GameObject::Create("LightModel", g)->AddComponent<MeshRenderer>();
    model->materials = {"Glow"};
    auto* lamp = g->AddComponent<Lamp>();
    lamp->SetColor(Color(1, 0, 0, 1));
    EXPECT_EQ(light->color, Color(1, 0, 0, 1));
    // The colour goes to the model's material too, so the glowing part matches the light it gives.
    EXPECT_EQ(model->GetMaterial(0).color, Color(1, 0, 0, 1));

    GameObject* n = GameObject::Create("Neon");
    auto* strip = GameObject::Create("Strip", n)->AddComponent<MeshRenderer>();
    strip->materials = {"NeonWhite"};
    auto* neon = n->AddComponent<FloorNeonLamp>();
    neon->greenMaterial = "NeonGreen";
    neon->redMaterial = "NeonRed";
    // This lamp swaps the whole material by name where Lamp tints the one it has.
    neon->SetColor(FloorNeonLamp::TargetColor::Green);
    EXPECT_EQ(strip->materials[0], "NeonGreen");
    // A number outside the enum, as a level file could hold one. The strip keeps its last valid
    // material.
    neon->SetColor(static_cast<FloorNeonLamp::TargetColor>(9));
    EXPECT_EQ(strip->materials[0], "NeonGreen") << "an unknown colour changes nothing";

    GameObject* b = GameObject::Create("Bank");
    auto* bank = b->AddComponent<EnergyBankLight>();
    bank->light = GameObject::Create("BankLight", b)->AddComponent<Light>();
    bank->intensity = 0.7f;
    // Each call changes between two looks: the first goes to the bank's own intensity, the second
    // back to the standard 2.
    bank->ChangeLightType();
    EXPECT_FLOAT_EQ(bank->light->intensity, 0.7f);
    bank->ChangeLightType();
    EXPECT_FLOAT_EQ(bank->light->intensity, 2);
    bank->intensity = 3;
    // The bank is in its standard look again, so the new value is kept in the field but not passed
    // to the light.
    bank->ChangeLightIntensity();
    EXPECT_FLOAT_EQ(bank->light->intensity, 2) << "the standard look keeps its own intensity";
}

}  // namespace
}  // namespace ash::test
