#include "state/StandIns.h"

#include "platform/core/Registry.h"
#include "state/Provider.h"
#include "state/RecordHandlers.h"
#include "state/SaveRecord.h"
#include "platform/core/FieldTraitsJson.h"

#include <optional>

namespace ash {

ASH_REGISTER(FakeLevelEngine, Component) {
    t.Field("title", &FakeLevelEngine::title);
}
ASH_REGISTER(FakeFog, Component) {
    t.Field("colors", &FakeFog::colors);
}
ASH_REGISTER(RecordingLoadScreen, Component) {}

namespace {
// Holds what was read until it is applied. The enemy uses the whole of it, the player just
// position and health.
struct BodyState {
    Vec3 position, rotation;
    bool death = false, agression = false;
    float health = 0;
};
}  // namespace

using save::RecordReader;
using save::RecordWriter;

ASH_REGISTER(TestEnemy, Component) {
    // The attribute names form the file format, and writer and reader must spell them alike.
    // "Agression" is the spelling in the record: changed on one side, the value would no longer be
    // found.
    t.Use(save::Record<BodyState>(
        "EnemyObject", 100,
        [](RecordWriter& w, const TestEnemy& e) {
            w.Vector("EnemyPosition", e.transform().position());
            w.Vector("EnemyRotation", e.transform().eulerAngles());
            w.Bool("Death", e.dead);
            w.Float("Health", e.health);
            w.Bool("Agression", e.aggressive);
        },
        [](RecordReader& r, const TestEnemy&, BodyState& s) {
            // Reading gets the enemy as const and fills the state alone; the object changes in the
            // third function.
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
        }));
}
// Registered before the monitor, written after it.
ASH_REGISTER(TestChest, Component) {
    t.Field("opened", &TestChest::opened, Saved("ChestOpened").Runtime());
    // The lower number is written first whatever the order of registration, so "MonitorOpened"
    // comes before "ChestOpened" although the chest is registered earlier.
    t.Use(save::Fields("InteractObject", 200));  // after the monitor (100)
}
ASH_REGISTER(TestMonitor, Component) {
    t.Field("opened", &TestMonitor::opened, Saved("MonitorOpened").Runtime());
    t.Use(save::Fields("InteractObject", 100));  // first of the element
}
ASH_REGISTER(TestSecretTrigger, Component) {
    // The optional tells "not in the record" from "saved as false". When it is empty, applying
    // leaves the trigger's own value alone instead of resetting it.
    t.Use(save::Record<std::optional<bool>>(
        "TechnicalObject", 100,
        [](RecordWriter& w, const TestSecretTrigger& trig) {
            // The same component under another object name adds nothing to the record. The reader
            // repeats the test, so both sides agree on who owns the attribute.
            if (trig.gameObject().name == "SecretTrigger") w.Bool("SecretEntered", trig.entered);
        },
        [](RecordReader& r, const TestSecretTrigger& trig, std::optional<bool>& v) {
            bool b;
            // b has no value until r.Bool succeeds, so it is copied just after both tests have
            // passed.
            if (trig.gameObject().name == "SecretTrigger" && r.Bool("SecretEntered", b)) v = b;
        },
        [](TestSecretTrigger& trig, const std::optional<bool>& v) {
            if (v) trig.entered = *v;
        }));
}
ASH_REGISTER(TestPlayer, Component) {
    t.Use(save::Record<BodyState>(
        save::kPlayerElement, 100,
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
            // The game state keeps its own health, which has to follow the loaded player. A scene
            // without a Provider is allowed, hence the null check.
            if (Provider* p = Provider::InstanceOrNull()) p->hp = s.health;
        }));
}

}  // namespace ash
