#include "SdlTestSupport.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdlib>

namespace ash::sdl::test {
namespace {

// Holds the scene pieces the tests share. The camera stays at its default pose unless a test moves
// it, and the pixel positions in the tests rely on that.
class SceneRenderTest : public SdlTest {
  protected:
    // Leaves the renderer's mesh at its default, a unit cube, so scale is the box's size in world
    // units: {4, 1, 0.1} is a face 4 wide and 1 high.
    MeshRenderer* Box(const char* name, Vec3 pos, Vec3 scale, const char* material) {
        auto* go = GameObject::Create(name);
        go->transform().SetPosition(pos);
        go->transform().SetLocalScale(scale);
        auto* r = go->AddComponent<MeshRenderer>();
        r->materials = {material};
        return r;
    }
    // Has to run after any RestartEngine in a test, since it fills the scene that is then drawn.
    // It also sets the camera pointer, which is null until then.
    void SetUpScene() {
        auto* settings = GameObject::Create("Settings")->AddComponent<RenderSettings>();
        settings->ambientColor = Color(0.3f, 0.3f, 0.3f);
        settings->fog = true;
        // The tests recognise the background by this colour: 0.2, 0.6 and 0.9 times 255 are about
        // 51, 153 and 230.
        settings->fogColor = Color(0.2f, 0.6f, 0.9f);
        settings->fogStart = 20;
        settings->fogEnd = 40;
        auto* sun = GameObject::Create("Sun");
        sun->transform().SetEulerAngles(Vec3(50, 30, 0));
        sun->AddComponent<Light>()->type = LightType::Directional;
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        // Keeps the far wall at z = 90 inside the view while it lies well beyond the fog's end at
        // 40.
        camera->farClipPlane = 100;
    }
    Camera* camera = nullptr;
};

TEST_F(SceneRenderTest, LitRedCubeFogAndLeftHandedView) {
    SetUpScene();
    Box("Red", {0, 0, 4}, {1, 1, 1}, "Red");
    Box("Green", {3, 0, 8}, {1, 1, 1}, "Green");  // to the right of the view
    Box("FarWall", {0, 0, 90}, {300, 300, 1}, "White");
    // An interface label over the scene, bottom left.
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* label = GameObject::Create("Label", canvas);
    auto* rt = label->AddComponent<RectTransform>();
    // Anchors and pivot at 0, 0 pin the label to the bottom left corner, so its 120 x 40 area is
    // the one searched for yellow further down.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->sizeDelta = {120, 40};
    auto* text = label->AddComponent<Text>();
    text->text = "<b>RUN</b>";
    text->fontSize = 28;
    text->color = Color(1, 1, 0.2f, 1);
    Draw();

    Rgb centre = At(width / 2, height / 2);
    EXPECT_GT(centre.r, 120) << "the lit red cube fills the middle";
    EXPECT_LT(centre.g, 60);
    EXPECT_LT(centre.b, 60);

    // Past the fog's end the white wall is the fog colour.
    Rgb corner = At(10, 10);
    EXPECT_NEAR(corner.r, 51, 6);
    EXPECT_NEAR(corner.g, 153, 6);
    EXPECT_NEAR(corner.b, 230, 6);

    // +X is on the right: the green cube shows right of the middle, nothing green on the left.
    auto greenIn = [&](int x0, int x1) {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb p = At(x, y);
                // The limit on blue keeps the fog colour out, whose green of 153 would pass alone,
                // and the limit on red keeps the yellow label out.
                n += p.g > 100 && p.r < 80 && p.b < 100;
            }
        return n;
    };
    EXPECT_GT(greenIn(width / 2, width), 50);
    // A mirrored view would put the green cube in this half, so not one green pixel is allowed.
    EXPECT_EQ(greenIn(0, width / 2), 0);

    // The label's glyphs are yellow on the fog-blue sky.
    int yellow = 0;
    // Rows count from the top, so the last 40 rows are the bottom strip that holds the label.
    for (int y = height - 40; y < height; ++y)
        for (int x = 0; x < 120; ++x) yellow += At(x, y).r > 200 && At(x, y).g > 200 && At(x, y).b < 120;
    EXPECT_GT(yellow, 80);

    // Setting this variable to a path saves the picture for viewing; the result of the test does
    // not depend on it.
    if (const char* out = std::getenv("ASH_RENDER_TEST_PNG")) {
        std::string err;
        backend->Screenshot(out, err);
    }
}

TEST_F(SceneRenderTest, TheSameShadersRunOnOpenGlEs3) {
    // The desktop backend is destroyed before the ES one is created, so the two do not exist side
    // by side.
    backend.reset();
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.hidden = true;
    o.gles = true;
    std::string error;
    backend = SdlBackend::Create(o, error);
    // A machine without ES 3 skips the test instead of failing it.
    if (!backend) GTEST_SKIP() << "no OpenGL ES 3 context (" << error << ")";
    SetUpScene();
    Box("Red", {0, 0, 4}, {1, 1, 1}, "Red");
    Draw();
    Rgb centre = At(width / 2, height / 2);
    EXPECT_GT(centre.r, 120);
    EXPECT_LT(centre.g, 60);
    EXPECT_NEAR(At(5, 5).b, 230, 6) << "fog-coloured sky";
}

TEST_F(SceneRenderTest, ShippedSurfacesLookTheSameOnOpenGlEs3) {
    // The game's own textured, normal-mapped materials under a shadowing sun, on both kinds of context.
    auto scene = [&] {
        // Kept in one lambda so that both contexts draw exactly the same objects; any difference
        // then comes from the rendering.
        SetUpScene();
        GameObject::Find("Sun")->GetComponent<Light>()->shadows = true;
        Box("Floor", {0, -1, 6}, {12, 0.2f, 12}, "Floor");
        Box("Crate", {0.5f, 0, 5}, {1, 1.8f, 1}, "Wood");
        Box("Wall", {0, 2, 9}, {12, 6, 0.5f}, "Wall");
    };
    scene();
    Draw();
    // A copy is needed because the second Draw fills frame again.
    std::vector<uint8_t> desktop = frame;
    long sum = 0, sumSq = 0;
    // Steps over whole RGBA pixels and takes the green byte of each.
    for (size_t i = 0; i < desktop.size(); i += 4)
        sum += desktop[i + 1], sumSq += long{desktop[i + 1]} * desktop[i + 1];
    long n = long(desktop.size() / 4);
    // The mean of the squares minus the square of the mean. Half the pixels at 90 and half at 110
    // give 10100 - 10000 = 100, which is just not enough contrast to pass.
    double variance = double(sumSq) / n - (double(sum) / n) * (double(sum) / n);
    EXPECT_GT(variance, 100) << "a textured, lit picture, not a flat one";

    // The engine restarts before scene() runs again, so the second picture is built from a fresh
    // scene rather than on top of the first.
    RestartEngine();
    backend.reset();
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.hidden = true;
    o.gles = true;
    std::string error;
    backend = SdlBackend::Create(o, error);
    if (!backend) GTEST_SKIP() << "no OpenGL ES 3 context (" << error << ")";
    scene();
    Draw();
    // The comparison below indexes both pictures by one counter, so their sizes have to agree
    // first.
    ASSERT_EQ(frame.size(), desktop.size());
    long differ = 0;
    // Counts bytes rather than pixels, and only differences above 8. A 320 x 240 RGBA frame has
    // 307200 bytes, so fewer than 3072 of them may differ.
    for (size_t i = 0; i < frame.size(); ++i) differ += std::abs(int{frame[i]} - int{desktop[i]}) > 8;
    EXPECT_LT(differ, long(frame.size() / 100)) << "ES draws what desktop GL draws";
}

TEST_F(SceneRenderTest, DissolveCutsTheObjectAwayAndShowsWhatIsBehind) {
    SetUpScene();
    auto* red = Box("Red", {0, 0, 4}, {2, 2, 2}, "Red");
    Box("Back", {0, 0, 8}, {10, 10, 1}, "Blue");
    Draw();
    // Counts only in the middle half of the picture each way. The limit on blue leaves out the
    // wall behind, so the count falls as that wall comes into view.
    auto redPixels = [&] {
        int n = 0;
        for (int y = height / 4; y < 3 * height / 4; ++y)
            for (int x = width / 4; x < 3 * width / 4; ++x) n += At(x, y).r > 100 && At(x, y).b < 80;
        return n;
    };
    int before = redPixels();
    EXPECT_GT(before, 5000);
    // The amount is set on this renderer, not on the "Red" material, which the last check finds
    // still at 0.
    red->SetDissolveAmount(0.5f);
    Draw();
    int half = redPixels();
    // The band from 10 to 80 percent is wide because an amount of 0.5 need not remove exactly half
    // of the visible pixels.
    EXPECT_LT(half, before * 0.8);
    EXPECT_GT(half, before * 0.1);
    red->SetDissolveAmount(1.f);
    Draw();
    EXPECT_EQ(redPixels(), 0);
    EXPECT_GT(At(width / 2, height / 2).b, 100) << "the blue wall behind shows through";
    EXPECT_FLOAT_EQ(Materials::Get("Red")->dissolveAmount(), 0) << "the shared material is untouched";
}

TEST_F(SceneRenderTest, PointLightBrightensOnlyWithinItsRange) {
    SetUpScene();
    // A dark floor seen from above, lit by one point light on its left half.
    camera->transform().SetPosition({0, 10, 0});
    camera->transform().SetEulerAngles({90, 0, 0});
    auto* floor = GameObject::Create("Floor");
    // The only object here that replaces the default cube, giving a flat floor at height 0.
    floor->AddComponent<MeshRenderer>()->mesh = "plane";
    floor->GetComponent<MeshRenderer>()->materials = {"White"};
    // Runs before the lamp exists, so it switches off the sun alone and leaves the ambient light.
    // Placed after the lamp's creation it would darken that too.
    for (Light* l : FindObjectsOfType<Light>()) l->intensity = 0;
    auto* lamp = GameObject::Create("Lamp");
    lamp->transform().SetPosition({-3, 1, 0});
    auto* l = lamp->AddComponent<Light>();
    l->type = LightType::Point;
    // The dark sample lies near x = 2.9, about 6 units from the lamp and so outside this range,
    // while the lit one is almost directly below it.
    l->range = 4;
    l->intensity = 2;
    l->color = Color(1, 0.5f, 0);
    Draw();
    // Looking down with yaw 0, world -X is on the left: x = -3 is about 62 pixels left of the middle
    // (the view is 2 x 7.7 units wide at the floor).
    Rgb lit = At(width / 2 - 62, height / 2);
    Rgb dark = At(width / 2 + 60, height / 2);
    EXPECT_GT(lit.r, dark.r + 60);
    // The lamp has no blue, so red must clearly exceed it where the lamp's light dominates the
    // grey ambient.
    EXPECT_GT(lit.r, lit.b + 40) << "the light's own colour";
}

TEST_F(SceneRenderTest, MapCameraDrawsIntoATexturePicturesShowAndLayersCanBeHidden) {
    SetUpScene();
    Box("Red", {0, 0, 4}, {1, 1, 1}, "Red");
    auto* hidden = Box("Marker", {0, 0, 3}, {0.5f, 0.5f, 0.5f}, "Green");
    hidden->gameObject().layer = 9;
    // Clears bit 9 and leaves the others set, so the main camera skips the marker's layer and
    // still draws the rest.
    camera->cullingMask = ~(1 << 9);
    // A top-down orthographic camera over the red cube draws the "Map" texture in solid black.
    auto* top = GameObject::Create("MapCamera")->AddComponent<Camera>();
    top->transform().SetPosition({0, 20, 4});
    top->transform().SetEulerAngles({90, 0, 0});
    top->orthographic = true;
    top->orthographicSize = 2;
    top->clearFlags = CameraClearFlags::SolidColor;
    top->backgroundColor = Color(0, 0, 0, 1);
    // The name is the only link between the camera and the picture: the Image below asks for a
    // sprite called "Map".
    top->targetTexture = "Map";
    top->targetTextureSize = {64, 64};
    // The interface shows it in the top-left corner.
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* pic = GameObject::Create("Minimap", canvas);
    auto* rt = pic->AddComponent<RectTransform>();
    // Pins the picture to the top left, where its 80 x 80 pixels make At(40, 40) its centre and
    // At(3, 3) a corner outside the cube.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
    rt->sizeDelta = {80, 80};
    pic->AddComponent<Image>()->sprite.name = "Map";
    Draw();
    Rgb mapCentre = At(40, 40), mapCorner = At(3, 3);
    EXPECT_GT(mapCentre.r, 100) << "the cube seen from above";
    EXPECT_LT(mapCentre.g, 60);
    EXPECT_LT(mapCorner.r + mapCorner.g + mapCorner.b, 30) << "the map camera's own background";
    // The main view still shows the scene, without the hidden layer's marker in front of the cube.
    Rgb centre = At(width / 2, height / 2);
    // The marker at z = 3 stands in front of the cube's face at z = 3.5, so the centre would be
    // green if the mask were ignored.
    EXPECT_GT(centre.r, 120);
    EXPECT_LT(centre.g, 60);
}

TEST_F(SceneRenderTest, ParticlesAndWorldSpaceCanvasesAreDrawnInTheScene) {
    SetUpScene();
    // Big glowing particles to the left, a world-space panel to the right, both 5 units ahead.
    auto* fx = GameObject::Create("Sparks");
    fx->transform().SetPosition({-1.5f, 0, 5});
    // Kept inactive until every field is set, so that whatever is emitted on activation uses these
    // values and not the defaults.
    fx->SetActive(false);
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->emissionRate = 0;
    ps->burst = 20;
    // Without speed the particles stay where they were emitted, and the lifetime of 10 keeps them
    // alive for both drawings.
    ps->startSpeed = 0;
    ps->startSize = 1.5f;
    ps->lifetime = 10;
    ps->startColor = Color(1, 0.9f, 0, 1);
    fx->SetActive(true);

    auto* panel = GameObject::Create("Panel");
    panel->transform().SetPosition({1.5f, 0, 5});
    // Scales the canvas's 100 units down to a panel 1 world unit wide.
    panel->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    panel->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    panel->AddComponent<RectTransform>()->sizeDelta = {100, 100};
    auto* img = GameObject::Create("Fill", panel);
    auto* rt = img->AddComponent<RectTransform>();
    // Anchors at opposite corners with a zero sizeDelta stretch the image over the whole panel.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    img->AddComponent<Image>()->color = Color(0, 1, 0, 1);
    Draw();

    // Projects x = -1.5 at depth 5 for a half view angle of 30 degrees: 0.3 / 0.577 is 0.52 of
    // half the height, or 62 pixels when the height is 240. Height also serves for the horizontal
    // offset because pixels are square.
    Rgb spark = At(width / 2 - int(1.5f / 5 / std::tan(30 * math::kDeg2Rad) * height / 2), height / 2);
    EXPECT_GT(spark.r, 200);
    EXPECT_GT(spark.g, 150);
    // The background's blue is about 230, so a low value shows that the particles cover it.
    EXPECT_LT(spark.b, 120);
    EXPECT_EQ(backend->lastStats().particles, 20);
    Rgb sign = At(width / 2 + int(1.5f / 5 / std::tan(30 * math::kDeg2Rad) * height / 2), height / 2);
    EXPECT_GT(sign.g, 200);
    EXPECT_LT(sign.r, 60);

    // Behind a wall, the world-space panel is hidden like any other surface.
    Box("Wall", {0, 0, 3}, {10, 10, 0.2f}, "Blue");
    Draw();
    Rgb hidden = At(width / 2 + int(1.5f / 5 / std::tan(30 * math::kDeg2Rad) * height / 2), height / 2);
    EXPECT_LT(hidden.g, 100);
}

TEST_F(SceneRenderTest, TexturedMaterialsShowTheirPicture) {
    // A material of its own, in a temporary assets folder, with an 8 x 1 picture: left green, right blue.
    std::string assets = ash::test::MakeTempDir("ashvale-textures");
    files::CreateDirectories(assets + "/materials");
    files::CreateDirectories(assets + "/textures");
    uint8_t px[32];
    // Eight pixels of four bytes fill the 32 byte row: pixels 0 to 3 are green, 4 to 7 blue, and
    // all are opaque.
    for (int i = 0; i < 8; ++i) {
        px[4 * i] = 0;
        px[4 * i + 1] = i < 4 ? 255 : 0;
        px[4 * i + 2] = i < 4 ? 0 : 255;
        px[4 * i + 3] = 255;
    }
    ASSERT_TRUE(stbi_write_png((assets + "/textures/halves.png").c_str(), 8, 1, 4, px, 32));
    files::WriteAtomic(assets + "/materials/Halves.json", R"({"color": "#FFFFFF", "texture": "halves.png"})");
    // The files are written first, then the folder is switched and the engine restarted. The scene
    // comes last, so that it is built in the engine that uses this folder.
    assetsDir = assets;
    RestartEngine();
    SetUpScene();
    Box("Screen", {0, 0, 3}, {4, 3, 0.1f}, "Halves");
    Draw();
    // The cube's face towards the camera runs u from left to right.
    Rgb left = At(width / 2 - 60, height / 2), right = At(width / 2 + 60, height / 2);
    EXPECT_GT(left.g, 100);
    EXPECT_LT(left.b, 60);
    EXPECT_GT(right.b, 100);
    EXPECT_LT(right.g, 60);
    std::filesystem::remove_all(assets);
}

TEST_F(SceneRenderTest, SunShadowsDarkenWhatLiesUnderAnObstacle) {
    SetUpScene();
    auto* sun = GameObject::Find("Sun");
    sun->transform().SetEulerAngles(Vec3(90, 0, 0));  // straight down
    Light* light = sun->GetComponent<Light>();
    light->shadows = true;
    Box("Floor", {0, 0, 0}, {20, 0.1f, 20}, "White");
    // Spans x from -10 to 0 at height 4. The camera at height 2 looks down from below it, so it
    // sees the shaded floor and not the roof itself.
    Box("Roof", {-5, 4, 0}, {10, 0.2f, 20}, "White");  // over the floor's -X half, above the camera
    camera->transform().SetPosition({0, 2, 0});
    camera->transform().SetEulerAngles(Vec3(90, 0, 0));
    Draw();
    // With the camera this close to the floor, the two points lie roughly 0.75 units either side
    // of the roof's edge at x = 0.
    Rgb shaded = At(width / 4, height / 2), lit = At(width * 3 / 4, height / 2);
    EXPECT_LT(shaded.r + 60, lit.r) << "the roof keeps the sun off the floor's left half";

    // The same view without shadows is the control: equal halves prove that the earlier difference
    // came from the shadow and not from the lighting.
    light->shadows = false;
    Draw();
    Rgb left = At(width / 4, height / 2), right = At(width * 3 / 4, height / 2);
    EXPECT_NEAR(left.r, right.r, 6) << "without shadows the sun lights the whole floor";
}

// The shadow map is redrawn only around what moved: the moved caster's shadow goes with it, none stays
// behind, and a still caster whose shadow lies partly in the redrawn part keeps all of it.
TEST_F(SceneRenderTest, AMovedCasterTakesItsShadowAlongAndLeavesNoneOfOthersBehind) {
    SetUpScene();
    GameObject::Find("Settings")->GetComponent<RenderSettings>()->fog = false;
    auto* sun = GameObject::Find("Sun");
    sun->transform().SetEulerAngles(Vec3(90, 0, 0));  // straight down
    sun->GetComponent<Light>()->shadows = true;
    Box("Floor", {0, 0, 0}, {40, 0.1f, 40}, "White");
    // Above the camera, which looks down at the floor between them.
    MeshRenderer* block = Box("Block", {-1.2f, 5, 0}, {1, 0.2f, 1}, "White");
    Box("Beam", {0, 5.3f, 0.6f}, {6, 0.2f, 0.6f}, "White");  // its shadow overlaps the block's a little
    camera->transform().SetPosition({0, 3, 0});
    camera->transform().SetEulerAngles(Vec3(90, 0, 0));
    auto floorAt = [&](float x, float z) {
        Vec3 p = camera->WorldToScreenPoint({x, 0.05f, z});
        return At(static_cast<int>(p.x), height - 1 - static_cast<int>(p.y)).r;
    };
    Draw();
    EXPECT_GT(backend->lastStats().shadowDrawCalls, 0) << "the first frame draws the map";
    const int lit = floorAt(0, -1.2f);
    EXPECT_LT(floorAt(-1.2f, 0) + 60, lit) << "under the block";
    EXPECT_LT(floorAt(0, 0.4f) + 60, lit) << "under the beam";
    EXPECT_NEAR(floorAt(1.2f, 0), lit, 8);
    Draw();
    EXPECT_EQ(backend->lastStats().shadowDrawCalls, 0) << "nothing moved: the map is kept";

    block->transform().SetPosition({1.2f, 5, 0});
    Draw();
    EXPECT_EQ(backend->lastStats().shadowDrawCalls, 3) << "the block, the beam it touches, the floor";
    EXPECT_NEAR(floorAt(-1.2f, 0), lit, 8) << "no shadow left where the block was";
    EXPECT_LT(floorAt(1.2f, 0) + 60, lit) << "the shadow is under the block now";
    EXPECT_LT(floorAt(0, 0.4f) + 60, lit) << "the beam's shadow is whole where the map was redrawn";

    block->gameObject().SetActive(false);
    Draw();
    EXPECT_NEAR(floorAt(1.2f, 0), lit, 8) << "a caster that went takes its shadow";
    EXPECT_LT(floorAt(0, 0.4f) + 60, lit);
}

TEST_F(SceneRenderTest, SpotLightsThatAskCastShadows) {
    SetUpScene();
    // Turned off so that the lamp is the only direct light and the sun cannot brighten the shaded
    // half.
    GameObject::Find("Sun")->GetComponent<Light>()->intensity = 0;
    auto* lamp = GameObject::Create("Lamp");
    lamp->transform().SetPosition({0, 6, 0});
    lamp->transform().SetEulerAngles(Vec3(90, 0, 0));  // pointing down
    Light* spot = lamp->AddComponent<Light>();
    spot->type = LightType::Spot;
    spot->spotAngle = 120;
    spot->range = 20;
    spot->intensity = 3;
    spot->shadows = true;
    Box("Floor", {0, 0, 0}, {20, 0.1f, 20}, "White");
    // Covers x from -6 to 0 and ends directly below the lamp, so the floor to the right of the
    // middle keeps its light.
    Box("Shelf", {-3, 4, 0}, {6, 0.2f, 20}, "White");  // between the lamp and the floor's -X half
    camera->transform().SetPosition({0, 2, 0});
    camera->transform().SetEulerAngles(Vec3(90, 0, 0));
    Draw();
    Rgb shaded = At(width / 4, height / 2), lit = At(width * 3 / 4, height / 2);
    EXPECT_LT(shaded.r + 60, lit.r) << "the shelf keeps the lamp's light off the floor below it";

    spot->shadows = false;
    Draw();
    // The two points are equally far from the lamp at x = 0, so without the shelf's shadow they
    // receive the same light.
    EXPECT_NEAR(At(width / 4, height / 2).r, At(width * 3 / 4, height / 2).r, 8);
}

TEST_F(SceneRenderTest, TilingRepeatsThePictureAndNormalMapsTurnTheLight) {
    std::string assets = ash::test::MakeTempDir("ashvale-normalmaps");
    files::CreateDirectories(assets + "/materials");
    files::CreateDirectories(assets + "/textures");
    uint8_t halves[32];
    for (int i = 0; i < 8; ++i) {
        halves[4 * i] = 0;
        halves[4 * i + 1] = i < 4 ? 255 : 0;
        halves[4 * i + 2] = i < 4 ? 0 : 255;
        halves[4 * i + 3] = 255;
    }
    ASSERT_TRUE(stbi_write_png((assets + "/textures/halves.png").c_str(), 8, 1, 4, halves, 32));
    const uint8_t white[3] = {255, 255, 255};
    // Every normal leans 45 degrees towards +u.
    const uint8_t leaning[3] = {218, 128, 218};
    ASSERT_TRUE(stbi_write_png((assets + "/textures/white.png").c_str(), 1, 1, 3, white, 3));
    ASSERT_TRUE(stbi_write_png((assets + "/textures/leaning.png").c_str(), 1, 1, 3, leaning, 3));
    files::WriteAtomic(assets + "/materials/Stripes.json", R"({"texture": "halves.png", "tiling": 1})");
    // Differs from Stripes only in worldAligned, so the different behaviour when the wall moves
    // can come from nothing else.
    files::WriteAtomic(assets + "/materials/StripesWorld.json",
                       R"({"texture": "halves.png", "tiling": 1, "worldAligned": true})");
    files::WriteAtomic(assets + "/materials/Flat.json", R"({"texture": "white.png", "tiling": 1})");
    files::WriteAtomic(assets + "/materials/Leaning.json",
                       R"({"texture": "white.png", "normalMap": "leaning.png", "tiling": 1})");
    assetsDir = assets;
    RestartEngine();
    SetUpScene();
    GameObject::Find("Sun")->transform().SetEulerAngles(Vec3(0, -90, 0));  // from +X, grazing the faces

    // A 4 m wide face with one repeat per metre: four green and four blue runs across it.
    Box("Wall", {0, 0, 3}, {4, 1, 0.1f}, "Stripes");
    Draw();
    int runs = 0;
    bool wasGreen = false;
    for (int x = 0; x < width; ++x) {
        Rgb p = At(x, height / 2);
        bool green = p.g > p.b + 30, blue = p.b > p.g + 30;
        // Counts entries into green. Blended pixels that are neither colour leave the state alone,
        // so green, blend, blue, green makes two runs, and the sky beside the wall counts as blue.
        if (green && !wasGreen) ++runs;
        if (green || blue) wasGreen = green;
    }
    EXPECT_EQ(runs, 4);

    // Moved by half a repeat, the object's own pattern moves with it; a world-aligned one stays put.
    auto centreIsGreen = [&] {
        Draw();
        // Ten pixels right of the middle avoids the colour border that falls on the wall's centre.
        Rgb p = At(width / 2 + 10, height / 2);
        return p.g > p.b;
    };
    auto* wall = GameObject::Find("Wall");
    for (const char* material : {"Stripes", "StripesWorld"}) {
        wall->GetComponent<MeshRenderer>()->materials = {material};
        // The pass for the material before left the wall at x = 0.5, so it is put back before the
        // first reading.
        wall->transform().SetPosition({0, 0, 3});
        bool before = centreIsGreen();
        // Half a repeat swaps green and blue for a pattern that travels with the wall, so before
        // and after agree only for the world-aligned material.
        wall->transform().SetPosition({0.5f, 0, 3});
        bool after = centreIsGreen();
        EXPECT_EQ(before == after, std::string(material) == "StripesWorld") << material;
    }

    // The wall stands at the same depth as the two boxes and would overlap them.
    GameObject::Find("Wall")->SetActive(false);
    Box("Flat", {-1, 0, 3}, {1, 1, 0.1f}, "Flat");
    Box("Leaning", {1, 0, 3}, {1, 1, 0.1f}, "Leaning");
    Draw();
    // The faces look at the camera; the sun skims them, but the leaning normals turn +u (right) to it.
    Rgb flat = At(width / 2 - 70, height / 2), leaningPx = At(width / 2 + 70, height / 2);
    // The sun runs parallel to the flat face, which leaves it with ambient light only. A normal
    // leaning 45 degrees towards the sun receives about 0.71 of its light.
    EXPECT_GT(leaningPx.r, flat.r + 60);
    std::filesystem::remove_all(assets);
}

}  // namespace
}  // namespace ash::sdl::test
