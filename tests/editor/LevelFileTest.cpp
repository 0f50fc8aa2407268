/*
 * Checks that a level survives the trip between document, XML text and live objects. Write and
 * Parse convert between a LevelDocument and text, Save and Load do the same with a file, and
 * Capture and Rebuild convert between a record and a GameObject. Component attributes pass through
 * the writer and reader pairs that the two test components register with level::Record. The
 * fixture supplies the engine and the data and asset directories that these steps rely on.
 */
#include "editor/LevelFile.h"

#include "platform/core/Files.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Registry.h"
#include "support/TestEngine.h"
#include "platform/core/FieldTraitsJson.h"

#include <gtest/gtest.h>

namespace ash {

namespace {

// Two small components with overlapping attribute names, to see the writer's ordering rules.
class LevelTestMonitor : public Component {
  public:
    std::string door;
    int key = 0;
    bool ads = false;
};
// Its color shares an attribute name with the monitor's door text, so a record holding both
// components has a clash to settle.
class LevelTestLamp : public Component {
  public:
    Vec3 color{1, 1, 1};
    float delay = 0.5f;
};
// Registered first on purpose: the lamp still comes after the monitor in a record.
ASH_REGISTER(LevelTestLamp, Component) {
    t.Field("color", &LevelTestLamp::color);
    t.Field("delay", &LevelTestLamp::delay);
    // The number sets the component's place in a record: the monitor's 102 goes before the lamp's
    // 107, whatever the order of registration. The first function fills the attributes from the
    // component and the second reads them back.
    t.Use(level::Record(
        107,
        [](const LevelTestLamp& l, level::Attributes& a) {
            a.SetTriple("color", l.color);
            a.SetReal("delay", l.delay);
        },
        [](LevelTestLamp& l, const level::Attributes& a, std::string& err) {
            // The color is required and the delay optional. The && stops at the first failure, so
            // err describes that one and later members stay as they were.
            return a.ReadTriple("color", l.color, err) && a.ReadOptionalReal("delay", l.delay, err);
        }));
}
ASH_REGISTER(LevelTestMonitor, Component) {
    t.Field("door", &LevelTestMonitor::door);
    t.Field("key", &LevelTestMonitor::key);
    t.Field("ads", &LevelTestMonitor::ads);
    t.Use(level::Record(
        102,
        [](const LevelTestMonitor& m, level::Attributes& a) {
            // The door text is stored as "color" on purpose; the reader below has to use the same
            // name.
            a.SetText("color", m.door);
            a.SetInt("key", m.key);
            a.SetBool("ADS", m.ads);
        },
        [](LevelTestMonitor& m, const level::Attributes& a, std::string& err) {
            // The text is taken without an error check, unlike the key, whose absence or bad form
            // fails the read.
            m.door = a.Text("color");
            return a.ReadInt("key", m.key, err) && a.ReadOptionalBool("ADS", m.ads, err);
        }));
}

}  // namespace

namespace {

using level::Container;

// Holds values that are hard to keep in text: markup characters and quotes in the camera's string,
// a number that needs an exponent (1e-8), one that uses all seven digits (123456.7), and a
// negative int. The records stand in container order, which lets the test compare the parsed
// document with this one directly.
level::LevelDocument SampleDocument() {
    level::LevelDocument d;
    d.camera = {"0.9 <beta> & \"more\"", {1.5f, 12, -3.25f}, {30, 359.5f, 0}};
    level::LevelRecord a{Container::Environment, "Floor4x4", {-4, 0, 8}, {0, 90, 0}, {}};
    level::LevelRecord b{Container::Item, "Crate", {0.125f, 1e-8f, 123456.7f}, {0, 0, 0}, {}};
    b.components.SetInt("key", -3);
    b.components.SetBool("ADS", true);
    b.components.SetTriple("color", {0.25f, 0.5f, 1});
    level::LevelRecord c{Container::Technical, "StartPosition", {2, 0, 2}, {0, 180, 0}, {}};
    d.records = {a, b, c};
    return d;
}

class LevelFileTest : public test::EngineTest {};

TEST_F(LevelFileTest, DocumentReadsBackUnderEitherSeparator) {
    for (char sep : {'.', ','}) {
        NumberFormat::SetDecimalSeparator(sep);
        level::LevelDocument d = SampleDocument();
        std::string text = level::Write(d);
        EXPECT_NE(text.find(sep == ',' ? "posX=\"0,125\"" : "posX=\"0.125\""), std::string::npos) << text;
        // The camera is written as a Technical element and has to come before the placed objects.
        EXPECT_LT(text.find("<Technical"), text.find("<EnvironmentObject"));
        level::LevelDocument back;
        std::string err;
        ASSERT_TRUE(level::Parse(text, back, err)) << err;
        EXPECT_EQ(back, d) << text;
        // Writing the parsed document again must give the same text, so loading and saving an
        // unchanged level does not alter its file.
        EXPECT_EQ(level::Write(back), text);
    }
}

TEST_F(LevelFileTest, EmptyLevelIsOnlyTheCamera) {
    level::LevelDocument d;
    d.camera.position = {0, 5, -10};
    std::string path = files::Join(dataDir, "Empty.dl");
    ASSERT_TRUE(level::Save(d, path));
    level::LevelDocument back;
    std::string err;
    ASSERT_TRUE(level::Load(path, back, err)) << err;
    EXPECT_TRUE(back.records.empty());
    EXPECT_EQ(back.camera.position, Vec3(0, 5, -10));
}

TEST_F(LevelFileTest, MalformedRecordStopsTheReadThere) {
    // Each record breaks one attribute: the name is missing, posY is not a number, rotY is
    // missing. The second text is the attribute the error has to mention.
    struct Case {
        const char* record;
        const char* fault;
    } cases[] = {
        {R"(<ItemObject posX="1" posY="0" posZ="0" rotX="0" rotY="0" rotZ="0"/>)", "ObjName"},
        {R"(<ItemObject ObjName="Crate" posX="1" posY="high" posZ="0" rotX="0" rotY="0" rotZ="0"/>)", "posY"},
        {R"(<ItemObject ObjName="Crate" posX="1" posY="0" posZ="0" rotX="0" rotZ="0"/>)", "rotY"},
    };
    for (const Case& c : cases) {
        // The bad record sits between a good Floor and a good Zombie, which shows both that
        // earlier records are kept and that reading does not go on past the fault.
        std::string xml =
            std::string(R"(<Level><Technical Version="1" CameraPos="0|0|0" CameraRot="0|0|0"/>)") +
            R"(<EnvironmentObject ObjName="Floor" posX="0" posY="0" posZ="0" rotX="0" rotY="0" rotZ="0"/>)" +
            c.record +
            R"(<EnemyObject ObjName="Zombie" posX="0" posY="0" posZ="0" rotX="0" rotY="0" rotZ="0"/></Level>)";
        level::LevelDocument d;
        std::string err;
        EXPECT_FALSE(level::Parse(xml, d, err)) << c.record;
        EXPECT_NE(err.find(c.fault), std::string::npos) << err;
        // One record, not two: Floor stays in the document although Parse returned false, so a
        // caller has to check the result before using it.
        ASSERT_EQ(d.records.size(), 1u) << c.record;
        EXPECT_EQ(d.records[0].objName, "Floor");
    }
}

TEST_F(LevelFileTest, ComponentAttributesFollowTheComponentOrder) {
    GameObject* go = GameObject::Create("Panel");
    // Added before the monitor, so the order of the captured names cannot come from the order of
    // adding.
    auto* lamp = go->AddComponent<LevelTestLamp>();
    auto* mon = go->AddComponent<LevelTestMonitor>();
    lamp->color = {0, 1, 0.5f};
    mon->door = "door-7";
    mon->key = 2;
    // The monitor writes color "door-7", key and ADS. The lamp then sets color again, which
    // replaces the value in its existing place with "0|1|0.5", and appends delay at the end.
    level::LevelRecord r = level::Capture(*go, Container::Interact);
    std::vector<std::string> names;
    for (auto& [n, v] : r.components.items()) names.push_back(n);
    // The shared name keeps the monitor's place and the lamp's value.
    EXPECT_EQ(names, (std::vector<std::string>{"color", "key", "ADS", "delay"}));
    EXPECT_EQ(r.components.Text("color"), "0|1|0.5");
}

TEST_F(LevelFileTest, RebuildReadsAttributesOfPresentComponents) {
    std::string assets = test::MakeTempDir("ashvale-assets");
    files::CreateDirectories(assets + "/templates/props");
    ASSERT_TRUE(
        files::WriteAtomic(assets + "/templates/props/TestLamp.json",
                           R"({"name": "TestLamp", "components": [{"type": "LevelTestLamp", "delay": 4}]})"));
    // The new directory has to be set before the restart, since the engine finds the TestLamp
    // template through it.
    assetsDir = assets;
    RestartEngine();
    GameObject* container = GameObject::Create("Light");
    // The container is moved off the origin to tell world from local coordinates: the record's x
    // of 12 must stay 12 in the world, not become 22.
    container->transform().SetPosition({10, 0, 0});

    level::LevelRecord r{Container::Light, "TestLamp", {12, 3, 0}, {0, 90, 0}, {}};
    r.components.SetTriple("color", {1, 0, 0});
    std::string err;
    GameObject* g = level::Rebuild(r, *container, err);
    ASSERT_NE(g, nullptr) << err;
    EXPECT_EQ(g->name, "TestLamp");
    EXPECT_EQ(g->parent(), container);
    EXPECT_NEAR(glm::distance(g->transform().position(), Vec3(12, 3, 0)), 0, 1e-5);
    EXPECT_NEAR(g->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(g->GetComponent<LevelTestLamp>()->color, Vec3(1, 0, 0));
    EXPECT_EQ(g->GetComponent<LevelTestLamp>()->delay, 4);  // optional and absent: the template's value

    // A known template but no color attribute: the required read fails and Rebuild returns null,
    // with the attribute named in the error.
    level::LevelRecord missing{Container::Light, "TestLamp", {0, 0, 0}, {0, 0, 0}, {}};
    EXPECT_EQ(level::Rebuild(missing, *container, err), nullptr);
    EXPECT_NE(err.find("color"), std::string::npos) << err;
    level::LevelRecord unknown{Container::Light, "NoSuchThing", {0, 0, 0}, {0, 0, 0}, {}};
    EXPECT_EQ(level::Rebuild(unknown, *container, err), nullptr);
    // Still just the lamp from the first call: a failed rebuild leaves no half-made child in the
    // container.
    EXPECT_EQ(container->childCount(), 1u);
    std::filesystem::remove_all(assets);
}

TEST_F(LevelFileTest, LevelPathsStayInTheLevelFolders) {
    std::string err;
    // The first folder picks the root, and its case matters: "levels" lies under the assets and
    // "Levels" under the player's data.
    EXPECT_EQ(level::ResolveLevelPath("levels/DemonstrationLevel.dl", err),
              assetsDir + "/levels/DemonstrationLevel.dl");
    EXPECT_EQ(level::ResolveLevelPath("Levels/mine/a.b.dl", err), dataDir + "/Levels/mine/a.b.dl");
    // Refused are steps to a parent folder, an absolute path, another extension, an empty path
    // segment, a different top folder and backslashes. The dots inside "a.b.dl" above are fine
    // because they do not form a segment of their own.
    for (const char* bad : {"levels/../scenes/x.dl", "/etc/passwd", "levels/x.json", "levels//x.dl",
                            "Levels/..", "templates/Crate.dl", "levels/a\\..\\b.dl"})
        EXPECT_EQ(level::ResolveLevelPath(bad, err), "") << bad;
}

}  // namespace
}  // namespace ash
