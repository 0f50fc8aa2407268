// The level-file attributes of the world's placeable objects, rebuilt from their real templates.
#include "editor/LevelFile.h"
#include "platform/core/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestEngine.h"
#include "world/IdentComponent.h"
#include "world/Lights.h"
#include "world/Portal.h"
#include "world/SecretButton.h"
#include "world/Trigger.h"

#include <gtest/gtest.h>

#include <functional>

namespace ash::test {
namespace {

using LevelRecordTest = EngineTest;

// Goes the full circle for each object: attributes into a record, the record into an object, and
// the object back into a record. A new placeable object with attributes can be covered by adding a
// row.
TEST_F(LevelRecordTest, PlacedObjectsReadTheirAttributesAndWriteThemBack) {
    struct Case {
        const char* objName;
        level::Container container;
        std::vector<std::pair<std::string, std::string>> attributes;
        // Looks at the components themselves. Comparing records alone would miss an attribute that
        // is kept as text but never reaches the lamp or trigger.
        std::function<void(GameObject&)> check;
    } cases[] = {
        {"Lamp",
         level::Container::Light,
         {{"color", "0|1|0.5"}},
         [](GameObject& g) {
             // The record gives three channels, and the missing alpha becomes 1.
             EXPECT_EQ(g.GetComponent<Lamp>()->color, Color(0, 1, 0.5f, 1)) << "opaque";
             // The colour has to reach the child light as well as the Lamp component.
             EXPECT_EQ(g.FindChild("LIGHT")->GetComponent<Light>()->color, Color(0, 1, 0.5f, 1));
         }},
        {"FloorNeonLamp",
         level::Container::Light,
         {{"color", "2"}},
         [](GameObject& g) {
             // This lamp's color is the number of an enum value, not a list of channels as for
             // Lamp: 2 selects Red.
             EXPECT_EQ(g.GetComponent<FloorNeonLamp>()->targetColor, FloorNeonLamp::TargetColor::Red);
             EXPECT_EQ(g.GetChild(0)->GetComponent<MeshRenderer>()->materials[0], "NeonRed");
         }},
        {"Portal",
         level::Container::Technical,
         {{"targetTriggerIdent", "Exit7"}},
         [](GameObject& g) { EXPECT_EQ(g.GetComponent<Portal>()->targetPositionIdent, "Exit7"); }},
        {"PortalExit",
         level::Container::Technical,
         {{"ident", "Exit7"}},
         [](GameObject& g) { EXPECT_EQ(g.GetComponent<IdentComponent>()->ident, "Exit7"); }},
        {"SecretButton",
         level::Container::Interact,
         {{"targetDoorIdent", "Wall3"}},
         [](GameObject& g) { EXPECT_EQ(g.GetComponent<SecretButton>()->targetDoorIdent, "Wall3"); }},
        {"EventTrigger",
         level::Container::Technical,
         {{"work", "False"}, {"once", "True"}},
         [](GameObject& g) {
             // The two attributes of one record end up in two different components of the same
             // object.
             EXPECT_FALSE(g.GetComponent<Trigger>()->work);
             EXPECT_TRUE(g.GetComponent<TriggerActivation>()->once);
         }},
    };
    GameObject* container = GameObject::Create("Container");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objName);
        level::LevelRecord r;
        r.container = c.container;
        r.objName = c.objName;
        for (auto& [name, value] : c.attributes) r.components.Set(name, value);
        std::string err;
        // Rebuild places the object under the container. A null result means the record was
        // rejected, and err then holds the reason.
        GameObject* g = level::Rebuild(r, *container, err);
        ASSERT_NE(g, nullptr) << err;
        c.check(*g);
        // Compares the whole attribute set, so a lost, added or differently formatted value fails.
        // For instance, 0|1|0.5 must not return with a fourth channel for the alpha.
        EXPECT_EQ(level::Capture(*g, c.container).components, r.components) << "written back as read";
    }
}

// Covers both ways to fail: an absent attribute, and one whose text can't be read as its type. A
// colour word is malformed for either lamp, as one expects channels and the other a number.
TEST_F(LevelRecordTest, ARequiredAttributeMissingOrMalformedRejectsTheRecord) {
    struct Case {
        const char* objName;
        std::vector<std::pair<std::string, std::string>> attributes;
        // The attribute's name in quotes, as the error message must contain it, so that someone
        // editing a level can find the fault.
        const char* named;
    } cases[] = {
        {"Lamp", {}, "\"color\""},
        {"Lamp", {{"color", "red"}}, "\"color\""},
        {"FloorNeonLamp", {{"color", "green"}}, "\"color\""},
        {"EventTrigger", {{"work", "True"}}, "\"once\""},
    };
    GameObject* container = GameObject::Create("Container");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objName);
        level::LevelRecord r;
        r.objName = c.objName;
        // In the EventTrigger row work is valid and only once is absent, so the error must name
        // the second attribute although the first one was accepted.
        for (auto& [name, value] : c.attributes) r.components.Set(name, value);
        std::string err;
        EXPECT_EQ(level::Rebuild(r, *container, err), nullptr);
        EXPECT_NE(err.find(c.named), std::string::npos) << err;
    }
    // The container is shared by all rows, so one check at the end shows that no rejected record
    // left a partly built object in it.
    EXPECT_EQ(container->childCount(), 0u) << "nothing left behind";
}

}  // namespace
}  // namespace ash::test
