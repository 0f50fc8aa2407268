/*
 * Fills a scene under construction in two load phases: the shell phase clones a template's
 * children in as roots, then the level phase rebuilds the level file's records into seven groups
 * and places the player. Each phase is a job whose Step returns false to be called again and true
 * when finished, with b.error set if it failed. The order matters, because the level phase looks
 * for the groups and the player that the shell brought. Groups and PlacePlayer need only a scene,
 * so they also work outside a job.
 */
#include "flow/LevelLoader.h"

#include "platform/content/Content.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/CharacterController.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <algorithm>
#include <memory>

namespace ash {

namespace {

// Indexed by the integer value of level::Container, so the order must follow that enum.
constexpr const char* kGroupPaths[] = {
    "/_LEVEL/Environment", "/_LEVEL/Light", "/_LEVEL/Roof", "/_ITEM", "/_ENEMY", "/_INTERACT", "/_TECHNICAL"};

// {"level": "levels/Name.dl"}: the level file's records, rebuilt a batch a frame into their groups.
class LevelJob : public LoadJob {
  public:
    bool Step(SceneBuild& b) override {
        if (!opened_ && !Open(b)) return true;
        // With 100 records the steps handle 48, 48 and 4, and progress reads 0.48, 0.96 and 1.
        size_t end = std::min(doc_.records.size(), next_ + LevelLoader::kRecordsPerFrame);
        for (; next_ < end; ++next_) {
            const level::LevelRecord& r = doc_.records[next_];
            std::string err;
            if (!level::Rebuild(r, *groups_[static_cast<int>(r.container)], err, &b.scene)) {
                // next_ counts from 0, while the message numbers records from 1, as LevelFinding
                // does.
                b.error =
                    b.file + ": level record " + std::to_string(next_ + 1) + " \"" + r.objName + "\": " + err;
                return true;
            }
        }
        // An empty level reports 1 instead of dividing by zero, then goes on to place the player
        // in the same step.
        b.progress = doc_.records.empty() ? 1.f : float(next_) / float(doc_.records.size());
        if (next_ < doc_.records.size()) return false;
        // This has to wait for the last record, since the start position may itself be one of
        // them.
        LevelLoader::PlacePlayer(b.scene);
        return true;
    }
    void Cancel() override { doc_ = {}; }

  private:
    bool Open(SceneBuild& b) {
        // Set before anything can fail, so the file is opened once and later steps go straight to
        // the records.
        opened_ = true;
        // Tools (the level checker) hand over a file of their own, already resolved.
        if (auto f = b.data.find("levelFile"); f != b.data.end() && f->is_string()) {
            std::string err;
            if (!level::Load(f->get<std::string>(), doc_, err)) {
                b.error = err;
                return false;
            }
            // The groups must exist before the first record is rebuilt, as Step dereferences them
            // without a check.
            groups_ = LevelLoader::Groups(b.scene);
            return true;
        }
        const auto& name = b.data.at("level");
        if (!name.is_string()) {
            b.error = b.file + ": \"level\" names a level file";
            return false;
        }
        std::string err;
        // A level name from a scene file is resolved to a path first; an empty path means failure,
        // with the reason in err.
        std::string path = level::ResolveLevelPath(name.get<std::string>(), err);
        if (path.empty()) {
            b.error = b.file + ": " + err;
            return false;
        }
        if (!level::Load(path, doc_, err)) {
            b.error = err;
            return false;
        }
        groups_ = LevelLoader::Groups(b.scene);
        return true;
    }

    bool opened_ = false;
    level::LevelDocument doc_;
    // Pointers to objects the scene owns, indexed by container; the job never deletes them.
    std::array<GameObject*, 7> groups_{};
    // Index of the next record to rebuild, kept between steps.
    size_t next_ = 0;
};

// {"shell": "LevelShell", "overrides": {...}}: the shell template's children become the scene's root
// objects. The overrides are a template instance's, so a level states its title, tips and map view
// the way any scene changes a template it uses.
class ShellJob : public LoadJob {
  public:
    bool Step(SceneBuild& b) override {
        const auto& name = b.data.at("shell");
        if (!name.is_string()) {
            b.error = b.file + ": \"shell\" names a template";
            return true;
        }
        if (!Content::Template(name.get<std::string>())) {
            b.error = b.file + ": no shell template \"" + name.get<std::string>() + "\"";
            return true;
        }
        nlohmann::json node = {{"template", name}};
        if (auto it = b.data.find("overrides"); it != b.data.end()) node["overrides"] = *it;
        std::string err;
        // The shell is built apart from the scene and destroyed when this step ends; clones of its
        // children stay, its own root does not.
        std::unique_ptr<GameObject> shell = Content::BuildNode(node, b.file, "shell", err);
        if (!shell) {
            b.error = err;
            return true;
        }
        // All children are added before any reference is resolved, because one child may point to
        // another by scene path, such as "/Player", which a single pass might not find yet.
        std::vector<GameObject*> added;
        for (auto& child : shell->children()) added.push_back(b.scene.AddRoot(CloneTree(*child)));
        for (GameObject* g : added)
            if (std::string err; !Content::ResolveReferences(*g, &b.scene, err)) {
                b.error = b.file + ": shell \"" + name.get<std::string>() + "\": " + g->name + ": " + err;
                return true;
            }
        return true;
    }
};

// A job for the scenes whose file has `key`.
template <class Job>
SceneManager::Phase When(const char* key) {
    // The lambda keeps the bare pointer, so key must outlive the phase; a string literal does. A
    // null result means the scene has no work for this phase.
    return [key](SceneBuild& b) -> std::unique_ptr<LoadJob> {
        if (!b.data.contains(key)) return nullptr;
        return std::make_unique<Job>();
    };
}

// Initialising this constant registers both phases at program start; the comma expression exists
// for its calls, and its value is just true.
[[maybe_unused]] const bool kPhases =
    (SceneManager::AddLoadPhase("level shell", LevelLoader::kShellPhaseOrder, When<ShellJob>("shell")),
     SceneManager::AddLoadPhase("level", LevelLoader::kPhaseOrder,
                                [](SceneBuild& b) -> std::unique_ptr<LoadJob> {
                                    if (!b.data.contains("level") && !b.data.contains("levelFile"))
                                        return nullptr;
                                    return std::make_unique<LevelJob>();
                                }),
     true);

}  // namespace

const char* LevelLoader::GroupPath(level::Container c) {
    return kGroupPaths[static_cast<int>(c)];
}

std::array<GameObject*, 7> LevelLoader::Groups(Scene& scene) {
    std::array<GameObject*, 7> out{};
    for (level::Container c : level::kContainers) {
        // For "/_LEVEL/Roof" in a bare scene, the leading slash goes, "_LEVEL" is found or created
        // as parent, and "Roof" is created under it. One level of nesting is handled.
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
    // Either object missing gives false, but the warning comes only when there is a player to
    // place.
    if (!start || !player) {
        if (player)
            Log::Warn("{}: the level has no StartPosition; the player stays where the shell puts it",
                      scene.name());
        return false;
    }
    // The marker stands on the floor; the body's origin is the middle of its capsule.
    Vec3 lift{0, 0, 0};
    // A capsule of height 1.8 centred on its origin with skin 0.08 is lifted 0.9 - 0 + 0.08 =
    // 0.98. With its centre at 0.9 the lift is just the 0.08 skin.
    if (auto* cc = player->GetComponent<CharacterController>())
        lift.y = cc->height / 2 - cc->center.y + cc->skinWidth;
    player->transform().SetPosition(start->transform().position() + lift);
    // Only the marker's turn about the vertical axis is taken, so a tilted marker does not tilt
    // the player.
    player->transform().SetRotation(math::Euler({0, start->transform().eulerAngles().y, 0}));
    return true;
}

}  // namespace ash
