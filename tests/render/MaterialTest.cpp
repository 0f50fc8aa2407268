/*
 * Follows materials from JSON text to the slots of a renderer, on a temporary assets folder filled
 * by SetUp. Materials::Get hands out one shared object per name, and a MeshRenderer uses it until
 * a slot receives a copy of its own. Names or contents that are not accepted lead to the default
 * material and a log line. The last test leaves the temporary folder and parses the shipped
 * materials directly.
 */
#include "platform/content/Content.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestEngine.h"

#include <nlohmann/json.hpp>

namespace ash {
namespace {

class MaterialTest : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        assetsDir = test::MakeTempDir("ashvale-materials");
        files::CreateDirectories(assetsDir + "/materials");
        files::CreateDirectories(assetsDir + "/templates");
        Write(
            "Brick",
            R"({"color": "#FF8000", "texture": "brick.png", "emissive": [0.1, 0.2, 0.3], "transparent": true, "dissolve": 0.25, "surface": "Stone"})");
        Write("PathSurface", R"({"surface": "../../x"})");
        Write("Plain", R"({"color": "#00FF00"})");
        Write("Broken", R"({"color": "#00FF00", "shine": 3})");
        // The restart comes last, when assetsDir points to the new folder and its files are
        // written; the base SetUp ran before either was true.
        RestartEngine();
    }
    void Write(const std::string& name, const std::string& json) {
        files::WriteAtomic(assetsDir + "/materials/" + name + ".json", json);
    }
    void TearDown() override {
        test::EngineTest::TearDown();
        // The folder goes after the base teardown, so nothing ending there finds its assets
        // missing.
        std::filesystem::remove_all(assetsDir);
    }
};

TEST_F(MaterialTest, SharedMaterialReadsEveryKey) {
    auto m = Materials::Get("Brick");
    EXPECT_EQ(m->name, "Brick");
    EXPECT_NEAR(m->color.r, 1, 1e-6);
    // The hex pair 80 is 128 of 255, about 0.502, so comparing with 0.5 would fail at this
    // tolerance.
    EXPECT_NEAR(m->color.g, 128 / 255.f, 1e-6);
    EXPECT_NEAR(m->color.b, 0, 1e-6);
    EXPECT_EQ(m->texture, "brick.png");
    EXPECT_EQ(Materials::TexturePath(*m), assetsDir + "/textures/brick.png");
    EXPECT_EQ(m->emissive, Vec3(0.1f, 0.2f, 0.3f));
    EXPECT_TRUE(m->transparent);
    EXPECT_FLOAT_EQ(m->dissolveAmount(), 0.25f);
    EXPECT_EQ(m->surface, "Stone");
    EXPECT_EQ(Materials::Get("Plain")->surface, "");
    EXPECT_EQ(Materials::Get("Brick"), m) << "shared materials are loaded once";
}

TEST_F(MaterialTest, BadMaterialsFallBackToDefaultWithALogLine) {
    // Each fallback is the default object itself, compared by pointer. "Broken" has a valid
    // colour, yet its one unknown key rejects the whole material. The log is not cleared between
    // cases, so each case needs a text that the others do not produce.
    struct Case {
        const char* name;
        const char* logged;
    } cases[] = {{"Missing", "cannot read"},
                 {"Broken", "unknown key 'shine'"},
                 {"../Plain", "not a material name"},
                 {"PathSurface", "'surface': letters and digits only"}};
    for (auto& c : cases) {
        EXPECT_EQ(Materials::Get(c.name), Materials::Default()) << c.name;
        EXPECT_TRUE(Log::Contains(c.logged)) << c.name;
    }
}

TEST_F(MaterialTest, UnsafeTexturePathsAreRefused) {
    Material m;
    for (const char* t : {"../secret.png", "/etc/passwd", "a\\b.png", ""}) {
        m.texture = t;
        EXPECT_EQ(Materials::TexturePath(m), "") << t;
    }
    // A name with a folder is resolved from the assets root, while a bare name such as brick.png
    // goes under textures/.
    m.texture = "ui/icon.png";
    EXPECT_EQ(Materials::TexturePath(m), assetsDir + "/ui/icon.png");
}

TEST_F(MaterialTest, InstancedCopiesLeaveTheSharedMaterialAlone) {
    auto* go = GameObject::Create("Crate");
    auto* r = go->AddComponent<MeshRenderer>();
    r->materials = {"Brick", "Plain"};
    EXPECT_FALSE(r->hasInstancedMaterials());
    EXPECT_EQ(&r->GetMaterial(1), Materials::Get("Plain").get());

    // Setting the amount gives both slots their own copy first. The copies read 0.75 while the
    // shared Brick keeps the 0.25 from its file; writing to the shared object would change every
    // renderer that uses it.
    r->SetDissolveAmount(0.75f);
    EXPECT_TRUE(r->hasInstancedMaterials());
    EXPECT_FLOAT_EQ(r->GetMaterial(0).dissolveAmount(), 0.75f);
    EXPECT_FLOAT_EQ(r->GetMaterial(1).dissolveAmount(), 0.75f);
    EXPECT_FLOAT_EQ(Materials::Get("Brick")->dissolveAmount(), 0.25f);
    EXPECT_EQ(r->GetMaterial(0).name, "Brick (Instance)");

    // The editor swaps in its own highlight and later restores the shared ones.
    auto highlight = Materials::Get("Plain")->Clone();
    highlight->emissive = Vec3(1, 1, 0);
    r->SetMaterial(0, highlight);
    // The addresses are compared because the slot must use the very object it was given, not
    // another clone.
    EXPECT_EQ(&r->GetMaterial(0), highlight.get());
    r->RestoreSharedMaterials();
    EXPECT_FALSE(r->hasInstancedMaterials());
    EXPECT_EQ(&r->GetMaterial(0), Materials::Get("Brick").get());

    // Renaming a slot drops its copy; the untouched slot keeps its own.
    r->InstanceMaterials();
    Material* second = r->InstancedMaterial(1);
    // The name is written straight into the vector, with no call that tells the renderer, so
    // GetMaterial has to notice the change itself.
    r->materials[0] = "Plain";
    EXPECT_EQ(&r->GetMaterial(0), Materials::Get("Plain").get());
    EXPECT_EQ(&r->GetMaterial(1), second);
}

TEST_F(MaterialTest, TemplatesConfigureRenderersAndOperationsRunByName) {
    // The template is written after the engine has started, so Instantiate has to find it without
    // a restart.
    files::WriteAtomic(assetsDir + "/templates/Barrel.json", R"({"name": "Barrel", "components": [
        {"type": "MeshRenderer", "mesh": "cylinder", "materials": ["Brick"], "castShadows": false}]})");
    GameObject* go = Content::Instantiate("Barrel");
    ASSERT_NE(go, nullptr);
    auto* r = go->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mesh, "cylinder");
    EXPECT_EQ(r->materials, std::vector<std::string>{"Brick"});
    EXPECT_FALSE(r->castShadows);
    std::string result, error;
    std::vector<Arg> args{0.5f};
    ASSERT_TRUE(Registry::Invoke(*r, "SetDissolveAmount", args, result, error)) << error;
    ASSERT_TRUE(Registry::Invoke(*r, "dissolveAmount", {}, result, error)) << error;
    EXPECT_EQ(result, "0.5");
    // The cylinder is 2 high and centred on its origin, so its top is at y = 1.
    EXPECT_EQ(r->worldBounds().max.y, 1.f);
}

}  // namespace
}  // namespace ash

namespace ash {
namespace {

// Parse is called directly because Materials::Get would hide a bad file behind the default
// material. An empty list must fail first, or the loop would pass without checking anything.
TEST(MaterialAssetsTest, EveryShippedMaterialParses) {
    auto list = files::List(test::AssetsDir() + "/materials", "*.json", false);
    ASSERT_FALSE(list.empty());
    for (const std::string& path : list) {
        Material m;
        std::string err;
        EXPECT_TRUE(Material::Parse(files::ReadAll(path).value_or(""), "x", m, err)) << path << ": " << err;
    }
}

}  // namespace
}  // namespace ash
