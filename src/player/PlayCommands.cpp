// Automation commands that play a level as a person would: they only push the move axes, the look
// stick, the gamepad fire and reload buttons and taps on the screen, never place the player or change
// a value, so a script that passes proves the level can be played.
#include "enemies/Enemy.h"
#include "platform/core/Commands.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "player/FirstPersonController.h"
#include "player/Handgun.h"
#include "player/MouseLook.h"
#include "player/Player.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ash {

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kFireButton = 0;
constexpr int kReloadButton = 1;

std::string Where(const Vec3& p) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}

float Wrap(float degrees) {
    while (degrees > 180) degrees -= 360;
    while (degrees < -180) degrees += 360;
    return degrees;
}

// What the player looks along, and from where.
struct View {
    Vec3 eye{0, 0, 0};
    Vec3 forward{0, 0, 1};
};

View ViewOf(Player& p) {
    if (Camera* cam = p.mainCamera.get()) return {cam->transform().position(), cam->transform().forward()};
    return {p.transform().position() + Vec3{0, 0.7f, 0}, p.transform().forward()};
}

// How far the view must turn (degrees right, degrees up) to look at `target`.
Vec2 TurnTo(Player& p, const Vec3& target) {
    View v = ViewOf(p);
    Vec3 d = target - v.eye;
    float wantYaw = std::atan2(d.x, d.z) * math::kRad2Deg;
    float haveYaw = std::atan2(v.forward.x, v.forward.z) * math::kRad2Deg;
    float wantPitch = std::atan2(d.y, std::hypot(d.x, d.z)) * math::kRad2Deg;
    float havePitch = std::asin(std::clamp(v.forward.y, -1.f, 1.f)) * math::kRad2Deg;
    // Where the view may not tilt (the level-look camera mode), up and down are not the player's to aim.
    if (FirstPersonController* c = p.fpsContoller.get())
        if (MouseLook* m = c->m_MouseLook.get(); m && m->MinimumX >= m->MaximumX)
            return {Wrap(wantYaw - haveYaw), 0.f};
    return {Wrap(wantYaw - haveYaw), wantPitch - havePitch};
}

// The gamepad's look stick, set so the view closes the gap without overshooting. With smoothing on
// the view trails the stick's aim, so it is pushed more gently.
void Steer(Player& p, Vec2 turn) {
    float xs = 2, ys = 2;
    bool smooth = false;
    if (FirstPersonController* c = p.fpsContoller.get())
        if (MouseLook* m = c->m_MouseLook.get())
            xs = m->XSensitivity, ys = m->YSensitivity, smooth = m->smooth;
    // The smoothed view trails its aim by about ten physics steps: a gentler push keeps it from
    // swinging past.
    float gain = smooth ? 0.03f : 0.5f;
    // One physics step at full stick aims 15 × XSensitivity degrees across and YSensitivity degrees up.
    float across = std::clamp(turn.x * gain / (15.f * std::max(xs, 0.01f)), -1.f, 1.f);
    float up = std::clamp(turn.y * gain / std::max(ys, 0.01f), -1.f, 1.f);
    Input::Backend()->OverrideAxis("Joy Y", across);
    Input::Backend()->OverrideAxis("Joy X", up);
}

void LetGo() {
    InputBackend* in = Input::Backend();
    for (const char* a : {"Joy X", "Joy Y", "Horizontal", "Vertical"})
        in->OverrideAxis(a, std::numeric_limits<float>::quiet_NaN());
}

Player* ThePlayer(CommandContext& ctx) {
    Player* p = Player::InstanceOrNull();
    if (!p) ctx.Fail("there is no player in this scene");
    return p;
}

// The middle of what can be hit: the object's colliders, else its position.
Vec3 AimPoint(const GameObject& go) {
    if (auto* c = go.GetComponent<Collider>()) return c->bounds().center;
    if (auto* c = go.GetComponentInChildren<Collider>()) return c->bounds().center;
    return go.transform().position();
}

bool InSight(Player& p, const GameObject& target) {
    View v = ViewOf(p);
    Vec3 aim = AimPoint(target);
    Vec3 d = aim - v.eye;
    float len = glm::length(d);
    if (len < 0.01f) return true;
    RaycastHit hit;
    if (!Physics::Raycast(v.eye, d / len, hit, len + 0.5f, Layers::kDefaultRaycast,
                          QueryTriggerInteraction::Ignore))
        return true;
    for (const GameObject* g = hit.gameObject(); g; g = g->parent())
        if (g == &target) return true;
    return false;
}

// Whether the view's centre ray meets `target` before anything else.
bool CrosshairOn(Player& p, const GameObject& target) {
    View v = ViewOf(p);
    RaycastHit hit;
    if (!Physics::Raycast(v.eye, v.forward, hit, 100.f, Layers::kDefaultRaycast, QueryTriggerInteraction::Ignore))
        return false;
    for (const GameObject* g = hit.gameObject(); g; g = g->parent())
        if (g == &target) return true;
    return false;
}

bool ParseVec3(const std::vector<std::string>& a, size_t at, Vec3& v) {
    return a.size() >= at + 3 && NumberFormat::ParseFloat(a[at], v.x) &&
           NumberFormat::ParseFloat(a[at + 1], v.y) && NumberFormat::ParseFloat(a[at + 2], v.z);
}

// Turns the view onto `target`; false on time-out. With `object` given, the view is also on target
// once the crosshair meets it: close up, the view may not tilt far enough to centre its middle.
bool Face(CommandContext& ctx, Player& p, const std::function<Vec3()>& target, float seconds,
          const GameObject* object = nullptr) {
    bool done = ctx.StepUntil(
        [&] {
            Vec2 t = TurnTo(p, target());
            Steer(p, t);
            return std::abs(t.x) < 2.f && (std::abs(t.y) < 3.f || (object && CrosshairOn(p, *object)));
        },
        seconds);
    LetGo();
    return done;
}

}  // namespace

ASH_COMMAND("walk-to", walk_to,
            "walk-to X Y Z [SECONDS]: walks the player along a navigation path with the move and look "
            "sticks; fails with the place reached when it gets stuck",
            ctx) {
    Vec3 goal;
    float limit = 0;
    if ((ctx.args.size() != 3 && ctx.args.size() != 4) || !ParseVec3(ctx.args, 0, goal) ||
        (ctx.args.size() == 4 && (!NumberFormat::ParseFloat(ctx.args[3], limit) || limit <= 0)))
        return ctx.Fail("usage: walk-to X Y Z [SECONDS]");
    Player* p = ThePlayer(ctx);
    if (!p) return false;
    if (!NavMesh::HasNavMesh()) return ctx.Fail("this scene has no navigation mesh to walk along");
    auto flat = [](Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); };
    NavMeshPath path;
    size_t corner = 0;
    // Arrival is judged at the feet, against the walkable floor under the goal.
    float lift = 0;
    if (auto* cc = p->GetComponent<CharacterController>()) lift = cc->height / 2 - cc->center.y;
    auto plan = [&] {
        corner = 0;
        return NavMesh::CalculatePath(p->transform().position(), goal, NavMesh::AllAreas, path) &&
               path.status == NavMeshPathStatus::PathComplete;
    };
    if (!plan())
        return ctx.Fail("no walkable path from " + Where(p->transform().position()) + " to " + Where(goal));
    // The walkable point under the goal; a goal beside the floor (in a wall, over a drop) is an error.
    const Vec3 end = path.corners.back();
    if (flat(end, goal) > 1.f)
        return ctx.Fail(Where(goal) + " is not on the walkable floor (nearest " + Where(end) + ")");
    float length = 0;
    for (size_t i = 1; i < path.corners.size(); ++i)
        length += glm::distance(path.corners[i - 1], path.corners[i]);
    if (limit <= 0) limit = 10 + length;
    // Stuck: hardly moved over the last three seconds.
    Vec3 mark = p->transform().position();
    float sinceMark = 0, sincePlan = 0, backOff = 0, side = 1;
    int tries = 0;
    bool stuck = false;
    bool arrived = ctx.StepUntil(
        [&] {
            Vec3 at = p->transform().position();
            if (flat(at, end) < 0.6f && std::abs(at.y - lift - end.y) < 1.f) return true;
            sinceMark += kFrame;
            sincePlan += kFrame;
            // Caught on a door jamb or a crate's corner: step back and aside, as a player would,
            // then go on; three times without getting anywhere is stuck.
            if (sinceMark > 1.5f) {
                if (glm::distance(at, mark) < 0.3f) {
                    if (++tries > 3) return stuck = true;
                    backOff = 0.4f;
                    side = tries % 2 ? 1.f : -1.f;
                }
                mark = at;
                sinceMark = 0;
            }
            if (backOff > 0) {
                backOff -= kFrame;
                Input::Backend()->OverrideAxis("Vertical", -0.6f);
                Input::Backend()->OverrideAxis("Horizontal", side);
                return false;
            }
            // Paths are re-planned now and then: pushes from enemies and doors move the player off them.
            if (sincePlan > 2) {
                sincePlan = 0;
                plan();
            }
            while (corner + 1 < path.corners.size() && flat(at, path.corners[corner]) < 0.5f) ++corner;
            Vec3 next = corner < path.corners.size() ? path.corners[corner] : goal;
            Vec2 t = TurnTo(*p, next + Vec3{0, 1.5f, 0});
            t.y = -ViewOf(*p).forward.y * 30;  // keep the view level while walking
            Steer(*p, t);
            Input::Backend()->OverrideAxis("Horizontal", 0);
            float off = std::abs(t.x);
            Input::Backend()->OverrideAxis("Vertical", off < 20 ? 1.f : off < 60 ? 0.4f : 0.f);
            return false;
        },
        limit);
    LetGo();
    ctx.Step(2);
    if (arrived && !stuck) return true;
    Vec3 next = corner < path.corners.size() ? path.corners[corner] : goal;
    return ctx.Fail(fmt::format("{} at {}, {:.2f} from {} (heading for {})", stuck ? "stuck" : "out of time",
                                Where(p->transform().position()), flat(p->transform().position(), goal),
                                Where(goal), Where(next)));
}

namespace {

// Turns onto the object at `path`; false with the failure recorded.
bool FaceObject(CommandContext& ctx, Player& p, const std::string& path) {
    GameObject* go = ctx.Object(path);
    if (!go) return false;
    Ref<GameObject> target(go);
    auto aim = [&] { return target ? AimPoint(*target) : Vec3{0, 0, 0}; };
    if (Face(ctx, p, aim, 5, go)) return true;
    Vec2 t = TurnTo(p, aim());
    return ctx.Fail(fmt::format("could not turn onto {} in 5 s ({:.1f} degrees across, {:.1f} up to go)",
                                path, t.x, t.y));
}

}  // namespace

ASH_COMMAND("face", face, "face PATH: turns the view onto an object with the look stick", ctx) {
    if (ctx.args.size() != 1) return ctx.Fail("usage: face PATH");
    Player* p = ThePlayer(ctx);
    return p && FaceObject(ctx, *p, ctx.args[0]);
}

ASH_COMMAND("use", use,
            "use PATH: faces an object and taps the middle of the screen, as a player taps a chest or a "
            "monitor in front of them",
            ctx) {
    if (ctx.args.size() != 1) return ctx.Fail("usage: use PATH");
    Player* p = ThePlayer(ctx);
    if (!p || !FaceObject(ctx, *p, ctx.args[0])) return false;
    Vec2 middle{Screen::width() / 2.f, Screen::height() / 2.f};
    Input::Backend()->TouchDown(0, middle);
    ctx.Step(1);
    Input::Backend()->TouchUp(0, middle);
    ctx.Step(2);
    return true;
}

ASH_COMMAND("fight", fight,
            "fight [SECONDS] [RANGE]: turns on the nearest living enemy in sight and fires at it with the "
            "gamepad's fire button (reloading when empty) until no enemy within RANGE (default 25) is in "
            "sight; fails when time runs out (default 60 s) or the player dies",
            ctx) {
    float limit = 60, range = 25;
    auto& a = ctx.args;
    if (a.size() > 2 || (a.size() >= 1 && (!NumberFormat::ParseFloat(a[0], limit) || limit <= 0)) ||
        (a.size() == 2 && (!NumberFormat::ParseFloat(a[1], range) || range <= 0)))
        return ctx.Fail("usage: fight [SECONDS] [RANGE]");
    Player* p = ThePlayer(ctx);
    if (!p) return false;
    InputBackend* in = Input::Backend();
    bool firing = false, reloading = false;
    float calm = 0;
    int kills = 0;
    Ref<GameObject> target;
    auto hold = [&](bool fire) {
        if (fire != firing) in->GamepadButton(kFireButton, fire);
        firing = fire;
    };
    auto alive = [](const GameObject* g) {
        const Enemy* e = g ? g->GetComponent<Enemy>() : nullptr;
        return e && !e->dead() && e->hp > 0 && g->activeInHierarchy();
    };
    bool over = ctx.StepUntil(
        [&] {
            if (p->_death || p->hp <= 0) return true;
            if (reloading) {
                in->GamepadButton(kReloadButton, false);
                reloading = false;
            }
            if (target && !alive(target.get())) {
                ++kills;
                target = nullptr;
            }
            if (!target) {
                float nearest = range;
                for (Enemy* e : FindObjectsOfType<Enemy>()) {
                    if (e->dead() || e->hp <= 0 || !e->gameObject().activeInHierarchy()) continue;
                    float d = glm::distance(e->transform().position(), p->transform().position());
                    if (d < nearest && InSight(*p, e->gameObject())) nearest = d, target = &e->gameObject();
                }
            }
            if (!target) {
                hold(false);
                Steer(*p, {0, 0});
                calm += kFrame;
                return calm > 1.5f;
            }
            calm = 0;
            Vec2 t = TurnTo(*p, AimPoint(*target));
            Steer(*p, t);
            Handgun* gun = p->activeWeaponComponent.get();
            if (gun && gun->currAmmo <= 0 && gun->bagAmmo > 0) {
                hold(false);
                in->GamepadButton(kReloadButton, true);
                reloading = true;
                return false;
            }
            // Close up the view may not tilt down far enough to centre the aim point; a player fires
            // once the crosshair is on the enemy at all.
            hold((std::abs(t.x) < 4 && std::abs(t.y) < 5) || CrosshairOn(*p, *target));
            return false;
        },
        limit);
    hold(false);
    LetGo();
    ctx.Step(2);
    ctx.Print(fmt::format("fight: {} enemies killed", kills));
    if (p->_death || p->hp <= 0) return ctx.Fail("the player died in the fight");
    if (!over) {
        const GameObject* t = target.get();
        if (!t)
            for (Enemy* e : FindObjectsOfType<Enemy>())
                if (!e->dead() && e->hp > 0 && InSight(*p, e->gameObject())) t = &e->gameObject();
        const Enemy* e = t ? t->GetComponent<Enemy>() : nullptr;
        return ctx.Fail(fmt::format("enemies still in sight after {} s ({} at {}, health {})", limit,
                                    t ? t->Path() : "none", t ? Where(t->transform().position()) : "-",
                                    e ? e->hp : 0.f));
    }
    return true;
}

}  // namespace ash
