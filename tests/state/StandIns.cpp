#include "state/StandIns.h"

#include "platform/core/Registry.h"
#include "state/Provider.h"
#include "state/RecordHandlers.h"
#include "state/SaveRecord.h"

#include <optional>

namespace ash {

ASH_REGISTER(FakeLevelEngine, Component) {
    t.Field("title", &FakeLevelEngine::title);
}
ASH_REGISTER(FakeFog, Component) {
    t.Field("colors", &FakeFog::colors);
}
ASH_REGISTER(RecordingLoadScreen, Component) {}
ASH_REGISTER(TestEnemy, Component) {}
ASH_REGISTER(TestChest, Component) {}
ASH_REGISTER(TestMonitor, Component) {}
ASH_REGISTER(TestSecretTrigger, Component) {}
ASH_REGISTER(TestPlayer, Component) {}

namespace {

struct BodyState {
    Vec3 position, rotation;
    bool death = false, agression = false;
    float health = 0;
};

using save::RecordHandlers;
using save::RecordReader;
using save::RecordWriter;

[[maybe_unused]] const bool kHandlers = [] {
    RecordHandlers::Add<TestChest, bool>(
        "InteractObject", save::order::kChestOpened,
        [](RecordWriter& w, const TestChest& c) { w.Bool("ChestOpened", c.opened); },
        [](RecordReader& r, const TestChest&, bool& v) { r.Bool("ChestOpened", v); },
        [](TestChest& c, const bool& v) { c.opened = v; });
    RecordHandlers::Add<TestMonitor, bool>(
        "InteractObject", save::order::kMonitorOpened,
        [](RecordWriter& w, const TestMonitor& c) { w.Bool("MonitorOpened", c.opened); },
        [](RecordReader& r, const TestMonitor&, bool& v) { r.Bool("MonitorOpened", v); },
        [](TestMonitor& c, const bool& v) { c.opened = v; });
    RecordHandlers::Add<TestSecretTrigger, std::optional<bool>>(
        "TechnicalObject", save::order::kSecretEntered,
        [](RecordWriter& w, const TestSecretTrigger& t) {
            if (t.gameObject().name == "SecretTrigger") w.Bool("SecretEntered", t.entered);
        },
        [](RecordReader& r, const TestSecretTrigger& t, std::optional<bool>& v) {
            bool b;
            if (t.gameObject().name == "SecretTrigger" && r.Bool("SecretEntered", b)) v = b;
        },
        [](TestSecretTrigger& t, const std::optional<bool>& v) {
            if (v) t.entered = *v;
        });
    RecordHandlers::Add<TestEnemy, BodyState>(
        "EnemyObject", save::order::kEnemy,
        [](RecordWriter& w, const TestEnemy& e) {
            w.Vector("EnemyPosition", e.transform().position());
            w.Vector("EnemyRotation", e.transform().eulerAngles());
            w.Bool("Death", e.dead);
            w.Float("Health", e.health);
            w.Bool("Agression", e.aggressive);
        },
        [](RecordReader& r, const TestEnemy&, BodyState& s) {
            r.Vector("EnemyPosition", s.position);
            r.Vector("EnemyRotation", s.rotation);
            r.Bool("Death", s.death);
            r.Float("Health", s.health);
            r.Bool("Agression", s.agression);
        },
        [](TestEnemy& e, const BodyState& s) {
            e.transform().SetPosition(s.position);
            e.transform().SetEulerAngles(s.rotation);
            e.health = s.health;
            e.aggressive = s.agression;
            e.dead = s.death;
        });
    RecordHandlers::Add<TestPlayer, BodyState>(
        save::kPlayerElement, save::order::kPlayer,
        [](RecordWriter& w, const TestPlayer& pl) {
            w.Vector("PlayerPosition", pl.transform().position());
            w.Float("Health", pl.hp);
            w.Float("Energy", pl.mp);
            w.Float("Armor", pl.armor);
        },
        [](RecordReader& r, const TestPlayer&, BodyState& s) {
            r.Vector("PlayerPosition", s.position);
            r.Float("Health", s.health);
        },
        [](TestPlayer& pl, const BodyState& s) {
            pl.transform().SetPosition(s.position);
            pl.hp = s.health;
            if (Provider* p = Provider::InstanceOrNull()) p->hp = s.health;
        });
    return true;
}();

}  // namespace
}  // namespace ash
