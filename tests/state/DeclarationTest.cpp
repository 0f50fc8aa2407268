// One registration is the whole declaration of a component: templates, saves and level files all
// follow it.
#include "editor/LevelFile.h"
#include "platform/content/Content.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "state/RecordHandlers.h"
#include "state/SaveFile.h"
#include "state/StateTestSupport.h"
#include "platform/core/FieldTraitsJson.h"

#include <pugixml.hpp>

#include <filesystem>

namespace ash {
namespace {

// Its defaults double as expected values: a copied beacon must come back with charges 3 and pulse
// 0, so changing them here changes what the tests below must expect.
class TestBeacon : public Component {
  public:
    float range = 5;
    std::string label = "beacon";
    Color tint{1, 1, 1, 1};
    int32_t charges = 3;
    float pulse = 0;
};

// The declaration under test.
ASH_REGISTER(TestBeacon, Component) {
    // "range" stays the key in templates, while the name in InLevel is the attribute a level
    // record carries. A field without InLevel stays out of that record.
    t.Field("range", &TestBeacon::range, InLevel("BeaconRange"));
    t.Field("label", &TestBeacon::label);
    t.Field("tint", &TestBeacon::tint);
    // Saved and Runtime combine: the value goes into a save as "BeaconCharges", yet a template may
    // not set it and a copied object does not inherit it.
    t.Field("charges", &TestBeacon::charges, Saved("BeaconCharges").Runtime());
    t.Field("pulse", &TestBeacon::pulse, kRuntime);
    // The first argument is the element name of the save record, which the save test looks up
    // under the document root.
    t.Use(save::Fields("InteractObject", 250));  // after the chest (200)
    t.Use(level::Fields(20));
}

class DeclarationTest : public test::StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        assets = test::MakeTempDir("ashvale-decl");
        files::CreateDirectories(assets + "/templates");
        auto put = [&](const char* name, const char* json) {
            // ASSERT_TRUE returns from the lambda only, so after a failed write SetUp still goes
            // on to the next file.
            ASSERT_TRUE(files::WriteAtomic(assets + "/templates/" + name + ".json", json));
        };
        put("Beacon", R"({"name": "Beacon", "components": [{"type": "TestBeacon", "range": 12,
                          "label": "north", "tint": "#FF0000"}]})");
        put("PulsingBeacon",
            R"({"name": "PulsingBeacon", "components": [{"type": "TestBeacon", "pulse": 2}]})");
        put("ChargedBeacon",
            R"({"name": "ChargedBeacon", "components": [{"type": "TestBeacon", "charges": 9}]})");
        // The template files are on disk and assetsDir names their folder before the restart, so
        // the new engine starts out with them.
        assetsDir = assets;
        RestartEngine();
    }
    void TearDown() override {
        StateTest::TearDown();
        std::filesystem::remove_all(assets);
    }
    // A level save with one beacon under "_INTERACT".
    TestBeacon* PlaceBeacon() {
        p = MakeProvider();
        p->gameType = Provider::GameType::InGame;
        GameObject* group = GameObject::Create("_INTERACT");
        GameObject* beacon = Content::Instantiate("Beacon", group);
        // EXPECT rather than ASSERT, because the bare return inside ASSERT does not compile in a
        // function that returns a pointer.
        EXPECT_NE(beacon, nullptr);
        return beacon ? beacon->GetComponent<TestBeacon>() : nullptr;
    }

    std::string assets;
    // Null until PlaceBeacon runs, so a test must place a beacon before it saves or loads through
    // *p.
    Provider* p = nullptr;
};

TEST_F(DeclarationTest, TemplatesSetDesignerFieldsAndRefuseWorkingState) {
    const GameObject* t = Content::Template("Beacon");
    ASSERT_NE(t, nullptr);
    auto* b = t->GetComponent<TestBeacon>();
    EXPECT_EQ(b->range, 12);
    EXPECT_EQ(b->label, "north");
    EXPECT_EQ(b->tint, Color(1, 0, 0, 1));
    for (const char* refused : {"PulsingBeacon", "ChargedBeacon"}) {
        // Clearing the log on each pass makes sure the message found belongs to this template and
        // not to the one before. ChargedBeacon shows that a saved field is refused as well.
        Log::ClearMemory();
        EXPECT_EQ(Content::Template(refused), nullptr) << refused;
        EXPECT_TRUE(Log::Contains("is run-time state")) << refused;
    }
}

TEST_F(DeclarationTest, InstantiateCopiesDataAndStartsWorkingStateFresh) {
    TestBeacon* b = PlaceBeacon();
    b->range = 30;
    b->charges = 1;
    b->pulse = 0.5f;
    GameObject* copy = Instantiate(b->gameObject());
    auto* c = copy->GetComponent<TestBeacon>();
    EXPECT_EQ(c->range, 30);
    // The source had 1 charge and a pulse of 0.5, so 3 and 0 can only be the class defaults, while
    // range 30 was copied.
    EXPECT_EQ(c->charges, 3);
    EXPECT_EQ(c->pulse, 0);
}

TEST_F(DeclarationTest, ASaveWritesAndALoadRestoresTheSavedField) {
    TestBeacon* b = PlaceBeacon();
    b->charges = 7;
    b->pulse = 4;
    std::string text = save::BuildSaveText(*p);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text.c_str()));
    pugi::xml_node record = doc.document_element().child("InteractObject");
    std::vector<std::string> names;
    for (auto a : record.attributes()) names.push_back(a.name());
    // Comparing the whole list checks the order and also that range, label, tint and pulse add no
    // attribute.
    EXPECT_EQ(names, (std::vector<std::string>{"ObjName", "BeaconCharges"}));
    EXPECT_STREQ(record.attribute("BeaconCharges").value(), "7");

    // Overwritten first, so the 7 seen after loading must have come from the text.
    b->charges = 0;
    ASSERT_TRUE(save::ApplySaveText(*p, text, save::LoadPhase::LevelObjects).applied);
    EXPECT_EQ(b->charges, 7);

    // The node is a handle into doc, so removing the attribute changes what ToText writes. The
    // load must then fail, name the attribute and leave the 2 alone.
    record.remove_attribute("BeaconCharges");
    b->charges = 2;
    save::LoadOutcome out = save::ApplySaveText(*p, save::ToText(doc), save::LoadPhase::LevelObjects);
    EXPECT_FALSE(out.applied);
    EXPECT_NE(out.error.find("BeaconCharges"), std::string::npos) << out.error;
    EXPECT_EQ(b->charges, 2);
}

TEST_F(DeclarationTest, ALevelFileWritesAndReadsTheAttribute) {
    TestBeacon* b = PlaceBeacon();
    b->range = 2.5f;
    level::LevelRecord r = level::Capture(b->gameObject(), level::Container::Interact);
    EXPECT_EQ(r.components.items(),
              (std::vector<std::pair<std::string, std::string>>{{"BeaconRange", "2.5"}}));

    GameObject* container = GameObject::Create("Interact");
    std::string err;
    GameObject* g = level::Rebuild(r, *container, err);
    ASSERT_NE(g, nullptr) << err;
    EXPECT_EQ(g->GetComponent<TestBeacon>()->range, 2.5f);
    EXPECT_EQ(g->GetComponent<TestBeacon>()->label, "north") << "the rest comes from the template";

    r.components = {};
    g = level::Rebuild(r, *container, err);
    ASSERT_NE(g, nullptr) << err;
    EXPECT_EQ(g->GetComponent<TestBeacon>()->range, 12) << "absent: the template's value";

    // Unlike a missing attribute, one that is not a number fails the whole rebuild, and the error
    // names it.
    r.components.Set("BeaconRange", "far");
    EXPECT_EQ(level::Rebuild(r, *container, err), nullptr);
    EXPECT_NE(err.find("BeaconRange"), std::string::npos) << err;
}

}  // namespace
}  // namespace ash
