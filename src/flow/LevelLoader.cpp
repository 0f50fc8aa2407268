#include "flow/LevelLoader.h"

#include "platform/content/Content.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/CharacterController.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <memory>

namespace ash {

namespace {

constexpr const char* kGroupPaths[] = {
    "/_LEVEL/Environment", "/_LEVEL/Light", "/_LEVEL/Roof", "/_ITEM", "/_ENEMY", "/_INTERACT", "/_TECHNICAL"};

// The level being rebuilt; a load runs one level at a time.
struct Pending {
    const Scene* scene = nullptr;
    uint64_t firstRoot = 0;  // tells a new scene from an old one at the same address
    level::LevelDocument doc;
    std::array<GameObject*, 7> groups{};
    size_t next = 0;
};
std::unique_ptr<Pending> g_pending;

uint64_t FirstRootId(const Scene& s) {
    return s.rootCount() ? s.GetRoot(0)->instanceId() : 0;
}

bool Step(SceneBuild& b) {
    auto it = b.data.find("level");
    if (it == b.data.end()) return true;
    if (!g_pending || g_pending->scene != &b.scene || g_pending->firstRoot != FirstRootId(b.scene)) {
        if (!it->is_string()) {
            b.error = b.file + ": \"level\" names a level file";
            return true;
        }
        std::string err;
        std::string path = level::ResolveLevelPath(it->get<std::string>(), err);
        if (path.empty()) {
            b.error = b.file + ": " + err;
            return true;
        }
        auto p = std::make_unique<Pending>();
        if (!level::Load(path, p->doc, err)) {
            b.error = err;
            return true;
        }
        p->scene = &b.scene;
        p->firstRoot = FirstRootId(b.scene);
        p->groups = LevelLoader::Groups(b.scene);
        g_pending = std::move(p);
    }
    Pending& p = *g_pending;
    size_t end = std::min(p.doc.records.size(), p.next + LevelLoader::kRecordsPerFrame);
    for (; p.next < end; ++p.next) {
        const level::LevelRecord& r = p.doc.records[p.next];
        std::string err;
        if (!level::Rebuild(r, *p.groups[static_cast<int>(r.container)], err, &b.scene)) {
            b.error =
                b.file + ": level record " + std::to_string(p.next + 1) + " \"" + r.objName + "\": " + err;
            g_pending.reset();
            return true;
        }
    }
    b.progress = p.doc.records.empty() ? 1.f : float(p.next) / float(p.doc.records.size());
    if (p.next < p.doc.records.size()) return false;
    LevelLoader::PlacePlayer(b.scene);
    g_pending.reset();
    return true;
}

// {"shell": "LevelShell"}: the shell template's children become the scene's root objects.
bool AddShell(SceneBuild& b) {
    auto it = b.data.find("shell");
    if (it == b.data.end()) return true;
    if (!it->is_string()) {
        b.error = b.file + ": \"shell\" names a template";
        return true;
    }
    const GameObject* shell = Content::Template(it->get<std::string>());
    if (!shell) {
        b.error = b.file + ": no shell template \"" + it->get<std::string>() + "\"";
        return true;
    }
    std::vector<GameObject*> added;
    for (auto& child : shell->children()) added.push_back(b.scene.AddRoot(CloneTree(*child)));
    for (GameObject* g : added)
        if (std::string err; !Content::ResolveReferences(*g, &b.scene, err)) {
            b.error = b.file + ": shell \"" + it->get<std::string>() + "\": " + g->name + ": " + err;
            return true;
        }
    return true;
}

[[maybe_unused]] const bool kPhases =
    (SceneManager::AddLoadPhase("level shell", LevelLoader::kShellPhaseOrder, AddShell),
     SceneManager::AddLoadPhase("level", LevelLoader::kPhaseOrder, Step), true);

}  // namespace

const char* LevelLoader::GroupPath(level::Container c) {
    return kGroupPaths[static_cast<int>(c)];
}

std::array<GameObject*, 7> LevelLoader::Groups(Scene& scene) {
    std::array<GameObject*, 7> out{};
    for (level::Container c : level::kContainers) {
        std::string_view path = GroupPath(c);
        GameObject* g = scene.Find(path);
        if (!g) {
            path.remove_prefix(1);
            GameObject* parent = nullptr;
            if (size_t slash = path.find('/'); slash != std::string_view::npos) {
                std::string top = "/" + std::string(path.substr(0, slash));
                parent = scene.Find(top);
                if (!parent) parent = scene.CreateObject(top.substr(1));
                path.remove_prefix(slash + 1);
            }
            g = scene.CreateObject(std::string(path), parent);
        }
        out[static_cast<int>(c)] = g;
    }
    return out;
}

bool LevelLoader::PlacePlayer(Scene& scene) {
    GameObject* start = scene.Find("/_TECHNICAL/StartPosition");
    GameObject* player = scene.Find("/Player");
    if (!start || !player) {
        if (player)
            Log::Warn("{}: the level has no StartPosition; the player stays where the shell puts it",
                      scene.name());
        return false;
    }
    // The marker stands on the floor; the body's origin is the middle of its capsule.
    Vec3 lift{0, 0, 0};
    if (auto* cc = player->GetComponent<CharacterController>())
        lift.y = cc->height / 2 - cc->center.y + cc->skinWidth;
    player->transform().SetPosition(start->transform().position() + lift);
    player->transform().SetRotation(math::Euler({0, start->transform().eulerAngles().y, 0}));
    return true;
}

}  // namespace ash
