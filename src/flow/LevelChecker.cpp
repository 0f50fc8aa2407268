/*
 * Loads a level as a real scene, lets it run for three frames and reports what would stop a player
 * from finishing it. CheckFile and CheckScene both end in Check, which drops records without a
 * template, loads the rest from a temporary file and hands the scene to an Inspection. Its Run
 * goes from identifiers to placement, then to the end trigger and the locked cards, and the later
 * checks need the start position and a navigation mesh. Those that open doors change the live
 * scene and rebake the mesh, then put both back for the check that follows.
 */
#include "flow/LevelChecker.h"

#include "editor/LevelFile.h"
#include "flow/LevelLoader.h"
#include "platform/content/Content.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "state/Provider.h"
#include "world/IdentComponent.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <random>

namespace ash {

namespace {

constexpr const char* kShell = "LevelShell";
// How far a marker may stand from the walkable floor and still count as on it.
constexpr float kOnMeshReach = 1.2f;

// What the level file says about a spawned object. `record` counts from one, and 0 stands for an
// object that belongs to no record.
struct Source {
    int record = 0;
    std::string objName;
    Vec3 position{0, 0, 0};
};

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char can hold for non-ASCII text.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Walks every object of the scene, inactive ones too: a door closed off at start is still a door.
template <class F>
void ForEachObject(GameObject& go, F&& f) {
    f(go);
    for (const auto& c : go.children()) ForEachObject(*c, f);
}

// typeid on a reference to a polymorphic object gives its dynamic type, so the lookup finds the
// registered derived class and not Component.
const TypeInfo* TypeOf(const Component& c) {
    return Registry::Get().Find(std::type_index(typeid(c)));
}

// Reads a field by name as text, without including the component's class. The result is empty when
// the type is unregistered, the field is missing or it has no text form; callers supply a default
// or compare directly, and an empty optional equals no string.
std::optional<std::string> FieldText(const Component& c, std::string_view field) {
    const TypeInfo* t = TypeOf(c);
    const FieldInfo* f = t ? t->FindField(field) : nullptr;
    if (!f || !f->toString) return std::nullopt;
    return f->toString(c);
}

// True for derived types as well. A type name the registry does not know gives false, so the check
// that asks for it simply finds no such components.
bool IsA(const Component& c, std::string_view typeName) {
    const TypeInfo* t = TypeOf(c);
    const TypeInfo* want = Registry::Get().Find(typeName);
    return t && want && t->IsA(want);
}

class Inspection {
  public:
    // Gathers raw pointers to components once, up front. They stay valid because the checks
    // deactivate scene objects but destroy only the door block they create themselves, which never
    // enters these lists.
    Inspection(Scene& scene, const level::LevelDocument& doc, const std::vector<int>& kept,
               NavMeshBuildSettings nav)
        : scene_(scene), nav_(nav) {
        // The k-th object of a group is the k-th kept record of that container.
        std::map<level::Container, size_t> next;
        for (int index : kept) {
            // `kept` holds indexes into the full document, while the scene holds just the kept
            // records. If the second of three records in one container was dropped, `kept` is {0,
            // 2}: the group's second child maps to index 2 and is reported as record 3.
            const level::LevelRecord& r = doc.records[size_t(index)];
            GameObject* group = scene.Find(LevelLoader::GroupPath(r.container));
            size_t k = next[r.container]++;
            if (!group || k >= group->children().size()) continue;
            sources_[group->children()[k].get()] = {index + 1, r.objName, r.position};
        }
        for (const auto& root : scene.roots())
            ForEachObject(*root, [this](GameObject& go) {
                for (const auto& c : go.components()) {
                    components_.push_back(c.get());
                    if (auto* col = dynamic_cast<Collider*>(c.get()); col && !col->isTrigger)
                        solids_.push_back(col);
                }
            });
    }

    std::vector<LevelFinding> Run() {
        // Needs neither a start nor a mesh, so its findings are returned even when one of the
        // early exits below is taken.
        CheckIdentifiers();
        GameObject* start = scene_.Find("/_TECHNICAL/StartPosition");
        if (!start) {
            Add(nullptr, "the level has no StartPosition: the player has nowhere to begin");
            return std::move(findings_);
        }
        start_ = start->transform().position();
        // A mesh that already exists after loading is reused; otherwise one is baked here. OnMesh
        // and Reachable query it, so the checks below cannot run earlier.
        if (!NavMesh::HasNavMesh() && !NavMeshBuilder::BakeActiveScene(nav_)) {
            Add(nullptr, "nothing in the level is walkable");
            return std::move(findings_);
        }
        CheckPlacement();
        CheckEnd();
        CheckCardDoors();
        return std::move(findings_);
    }

  private:
    // Null stands for the level as a whole and leaves record and name unset. For a spawned object
    // the position is the one in the level file, which is where an editor will find it, even if
    // the object has moved since.
    void Add(const GameObject* at, std::string problem) {
        LevelFinding f;
        f.problem = std::move(problem);
        if (const Source* s = SourceOf(at)) {
            f.record = s->record;
            f.objName = s->objName;
            f.position = s->position;
        } else if (at) {
            f.objName = at->name;
            f.position = at->transform().position();
        }
        findings_.push_back(std::move(f));
    }

    // Climbs the parents, so a collider or component deep inside a template is still traced to the
    // record that spawned it.
    const Source* SourceOf(const GameObject* go) const {
        for (; go; go = go->parent())
            if (auto it = sources_.find(go); it != sources_.end()) return &it->second;
        return nullptr;
    }

    // Searches inactive objects too, since the component list includes them. With duplicate
    // identifiers the last one in scene order wins.
    GameObject* FindIdent(const std::string& ident) const {
        GameObject* found = nullptr;
        for (Component* c : components_)
            if (auto* id = dynamic_cast<IdentComponent*>(c); id && id->ident == ident)
                found = &c->gameObject();
        return found;
    }

    // Every text field named "...Ident" links to another object by its identifier.
    void CheckIdentifiers() {
        for (Component* c : components_) {
            const TypeInfo* t = TypeOf(*c);
            if (!t || dynamic_cast<IdentComponent*>(c)) continue;
            for (const FieldInfo* f : t->AllFields()) {
                // The suffix test is case-sensitive: "targetDoorIdent" is a link, a field called
                // "ident" is not. An empty value means that nothing is linked and is not reported.
                if (!f->name.ends_with("Ident") || f->typeName != FieldTraits<std::string>::Name()) continue;
                std::string v = f->toString(*c);
                if (!v.empty() && !FindIdent(v))
                    Add(&c->gameObject(),
                        fmt::format("{}.{} \"{}\" names no object of the level", t->name, f->name, v));
            }
        }
    }

    // Whether a player can walk from the start to `to`.
    bool Reachable(const Vec3& to) const {
        // The target is first snapped to the mesh within 2.5 metres, as a trigger or card may hang
        // above the floor. The path must be complete and also end within half a metre of the
        // snapped point.
        NavMeshHit hit;
        if (!NavMesh::SamplePosition(to, hit, 2.5f)) return false;
        NavMeshPath path;
        if (!NavMesh::CalculatePath(start_, hit.position, NavMesh::AllAreas, path)) return false;
        return path.status == NavMeshPathStatus::PathComplete && !path.corners.empty() &&
               glm::distance(path.corners.back(), hit.position) < 0.5f;
    }

    bool OnMesh(const Vec3& at) const {
        NavMeshHit hit;
        return NavMesh::SamplePosition(at, hit, kOnMeshReach) &&
               std::abs(hit.position.y - at.y) <= kOnMeshReach;
    }

    // A solid collider of some other record around the body's middle. The test is on the colliders'
    // bounds: level pieces are boxes, and a pick-up buried in one is what matters.
    const GameObject* Buried(const GameObject& go, float height) const {
        // Sources are compared by address, which works because each spawned root has one map
        // entry. An object's own colliders are thereby left out.
        const Source* own = SourceOf(&go);
        const Vec3 at = go.transform().position() + Vec3{0, height, 0};
        for (const Collider* c : solids_) {
            const GameObject& other = c->gameObject();
            const Source* s = SourceOf(&other);
            // The shell (player, markers) is not level geometry.
            if (!s || s == own || !other.activeInHierarchy()) continue;
            Bounds b = c->bounds();
            if (b.Contains(at)) return &other;
        }
        return nullptr;
    }

    void CheckPlacement() {
        // Buried reads collider bounds, so physics must first take over the current transforms.
        Physics::SyncTransforms();
        for (Component* c : components_) {
            bool enemy = IsA(*c, "Enemy"), item = IsA(*c, "Item");
            if (!enemy && !item) continue;
            const GameObject& go = c->gameObject();
            const char* what = enemy ? "enemy" : "item";
            if (!OnMesh(go.transform().position()))
                Add(&go, fmt::format("the {} stands off the walkable floor", what));
            // The tested point is raised above the object's origin, or the floor it rests on could
            // count as burying it: an item at height 2 is tested at 2.3, an enemy at 3.
            if (const GameObject* in = Buried(go, enemy ? 1.0f : 0.3f))
                Add(&go, fmt::format("the {} is inside \"{}\"{}", what, in->name,
                                     SourceOf(in) ? fmt::format(" (record {})", SourceOf(in)->record) : ""));
        }
    }

    // What the level opens as it is played: card doors, sinking gates, secret walls.
    std::vector<GameObject*> Openings() const {
        // May hold the same object twice, for instance when two buttons name one wall. For
        // SinkAndDisable the first child is taken, not the object that carries the component.
        std::vector<GameObject*> out;
        for (Component* c : components_) {
            if (IsA(*c, "OpenCloseDoor")) out.push_back(&c->gameObject());
            if (IsA(*c, "SinkAndDisable") && c->gameObject().childCount() > 0)
                out.push_back(c->gameObject().GetChild(0));
            if (IsA(*c, "SecretButton"))
                if (GameObject* wall = FindIdent(FieldText(*c, "targetDoorIdent").value_or("")))
                    out.push_back(wall);
        }
        return out;
    }

    // The end must be reachable once everything that opens is open.
    void CheckEnd() {
        // The hub test comes before the test for missing ends, so a hub without an end trigger is
        // not reported.
        std::vector<Component*> ends;
        for (Component* c : components_)
            if (IsA(*c, "Trigger") && FieldText(*c, "triggerType") == "EndLevel") ends.push_back(c);
        // The hub is left through its board, not walked out of.
        for (Component* c : components_)
            if (IsA(*c, "LevelEngine") && FieldText(*c, "isHub") == "true") return;
        if (ends.empty()) {
            Add(nullptr, "the level has no end trigger: it cannot be finished");
            return;
        }
        std::vector<GameObject*> opened;
        // Doors are switched off instead of played open, which takes them out of the bake at once.
        // Only those active now are remembered: restoring must not switch on an object that was
        // off, and a second mention of the same door is skipped because it is already inactive.
        for (GameObject* o : Openings())
            if (o->activeSelf()) {
                o->SetActive(false);
                opened.push_back(o);
            }
        Physics::SyncTransforms();
        if (!opened.empty()) NavMeshBuilder::BakeActiveScene(nav_);
        for (Component* c : ends)
            if (!Reachable(c->gameObject().transform().position()))
                Add(&c->gameObject(),
                    "the end trigger cannot be walked to from the start, even with every door open");
        // The card checks read the doors' active state and bounds, so the doors and the mesh must
        // be back as they were before this method returns.
        for (GameObject* o : opened) o->SetActive(true);
        Physics::SyncTransforms();
        if (!opened.empty()) NavMeshBuilder::BakeActiveScene(nav_);
    }

    // The box around the door and its children, from solid colliders or, failing those, from
    // meshes. With neither, it has zero size at the origin, which the caller recognises by its
    // extents.
    static Bounds BoundsOf(GameObject& door) {
        bool have = false;
        Vec3 lo{0, 0, 0}, hi{0, 0, 0};
        auto take = [&](Vec3 a, Vec3 b) {
            // The first box replaces the zeros; merging with them would stretch the result to the
            // world origin.
            lo = have ? glm::min(lo, a) : a;
            hi = have ? glm::max(hi, b) : b;
            have = true;
        };
        ForEachObject(door, [&](GameObject& go) {
            for (Collider* c : go.GetComponents<Collider>())
                if (!c->isTrigger) take(c->bounds().min(), c->bounds().max());
        });
        if (!have)
            ForEachObject(door, [&](GameObject& go) {
                for (MeshRenderer* r : go.GetComponents<MeshRenderer>())
                    take(r->worldBounds().min, r->worldBounds().max);
            });
        // Bounds takes a centre and half sizes: corners (0, 0, 0) and (2, 3, 0.2) give centre (1,
        // 1.5, 0.1) and extents (1, 1.5, 0.1).
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }

    // A card locked behind the only door it opens makes the level unwinnable.
    void CheckCardDoors() {
        for (Component* c : components_) {
            if (!IsA(*c, "InteractMonitorNew") && !IsA(*c, "InteractMonitor")) continue;
            // Both sides are lowered before comparing, so a lock of "Red" matches an item of type
            // "RedCard". An empty lock or "none" needs no card.
            std::string lock = Lower(FieldText(*c, "cardLock").value_or("none"));
            if (lock.empty() || lock == "none") continue;
            std::vector<const GameObject*> cards;
            for (Component* i : components_)
                if (IsA(*i, "Item") && Lower(FieldText(*i, "type").value_or("")) == lock + "card")
                    cards.push_back(&i->gameObject());
            if (cards.empty()) {
                Add(&c->gameObject(),
                    fmt::format("the monitor needs the {} card and the level has none", lock));
                continue;
            }
            GameObject* door = FindIdent(FieldText(*c, "targetDoorIdent").value_or(""));
            if (!door) continue;  // reported with the identifiers
            Bounds b = BoundsOf(*door);
            // A door without any footprint gives nothing to block the way with. A door flat along
            // just one axis still passes.
            if (b.extents.x <= 0 && b.extents.z <= 0) continue;
            // Everything else that opens is open: only this door stands between the start and the card.
            std::vector<GameObject*> opened;
            for (GameObject* o : Openings())
                if (o != door && o->activeSelf()) {
                    o->SetActive(false);
                    opened.push_back(o);
                }
            // The block fills the door's whole box plus 0.05 on each side, so the bake treats the
            // doorway as shut whatever the shape of the door's own colliders.
            GameObject* wall = scene_.CreateObject("LevelCheckDoorBlock");
            wall->transform().SetPosition(b.center);
            wall->AddComponent<BoxCollider>()->size = b.size() + Vec3{0.1f, 0.1f, 0.1f};
            Physics::SyncTransforms();
            NavMeshBuilder::BakeActiveScene(nav_);
            // One reachable card of the right kind is enough. If none is, the finding is placed at
            // the first of them.
            bool reachable = std::any_of(cards.begin(), cards.end(), [&](const GameObject* k) {
                return Reachable(k->transform().position());
            });
            // Destroyed immediately, because the bake a few lines below would otherwise still
            // include the block and pass a wrong mesh on to the next monitor.
            Engine::Get().DestroyImmediate(wall);
            for (GameObject* o : opened) o->SetActive(true);
            Physics::SyncTransforms();
            NavMeshBuilder::BakeActiveScene(nav_);
            if (!reachable)
                Add(cards.front(),
                    fmt::format(
                        "the {} card can only be reached through the door it opens ({})", lock,
                        SourceOf(door) ? fmt::format("record {}", SourceOf(door)->record) : door->name));
        }
    }

    Scene& scene_;
    NavMeshBuildSettings nav_;
    std::map<const GameObject*, Source> sources_;
    std::vector<Component*> components_;
    std::vector<Collider*> solids_;
    std::vector<LevelFinding> findings_;
    Vec3 start_{0, 0, 0};
};

std::string TempLevelPath() {
    // The random part keeps checks that run side by side from writing to the same file.
    std::random_device rd;
    return (std::filesystem::temp_directory_path() / fmt::format("ashvale-check-{:08x}.dl", rd())).string();
}

// Builds `data` as a running scene around `doc` (records of unknown templates left out and reported)
// and inspects it.
std::vector<LevelFinding> Check(const std::string& name, nlohmann::json data, const level::LevelDocument& doc,
                                std::string& error) {
    std::vector<LevelFinding> findings;
    std::vector<int> kept;
    level::LevelDocument usable;
    usable.camera = doc.camera;
    for (size_t i = 0; i < doc.records.size(); ++i) {
        const level::LevelRecord& r = doc.records[i];
        std::string name = level::CatalogueTemplate(r.objName);
        if (name.empty() || !Content::Template(name)) {
            findings.push_back({int(i) + 1, r.objName, r.position, "no template of that name"});
            continue;
        }
        // Grows in step with usable.records, and Inspection relies on that order to match spawned
        // objects to their original records.
        kept.push_back(int(i));
        usable.records.push_back(r);
    }
    std::string temp = TempLevelPath();
    if (!level::Save(usable, temp, &error)) return {};
    // The scene must load the filtered copy, so the reference to the original level gives way to
    // the temporary file. CheckFile passes no "level", and erasing a missing key does nothing.
    data.erase("level");
    data["levelFile"] = temp;
    NavMeshBuildSettings nav;
    // Defaults for the walking body; a scene's own "navigation" block is read on top of them. This
    // has to happen before `data` is moved into the loader.
    nav.agentRadius = 0.4f;
    nav.agentHeight = 1.8f;
    if (data.contains("navigation") && !NavMeshBuildSettings::FromJson(data["navigation"], nav, error))
        return {};
    // The level starts as a player's would, with a game record, so nothing complains of its absence.
    if (!Provider::HasInstance()) Provider::CreateFresh();
    bool loaded = SceneManager::LoadSceneNowFromData(name, std::move(data), &error);
    std::error_code ec;
    // Removed before the result is looked at, so a failed load does not leave it behind. The error
    // code overload keeps a failed removal from throwing.
    std::filesystem::remove(temp, ec);
    if (!loaded) return {};
    // Let every object start: links by identifier are resolved then.
    for (int i = 0; i < 3; ++i) Engine::Get().Step(1.f / 60.f);
    Inspection inspection(SceneManager::GetActiveScene(), doc, kept, nav);
    for (LevelFinding& f : inspection.Run()) findings.push_back(std::move(f));
    // Findings without a record carry 0 and come first. The stable sort keeps the order of the
    // checks within one record.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const LevelFinding& a, const LevelFinding& b) { return a.record < b.record; });
    return findings;
}

}  // namespace

// Gives, for example: record 3 "Crate" at (1.5, 0.5, 2.5): the item stands off the walkable floor.
// An object without a record is shown by name alone, and a level-wide problem by its bare text.
std::string LevelFinding::Describe() const {
    if (record == 0 && objName.empty()) return problem;
    std::string where =
        record > 0 ? fmt::format("record {} \"{}\"", record, objName) : fmt::format("\"{}\"", objName);
    return fmt::format("{} at ({}, {}, {}): {}", where, position.x, position.y, position.z, problem);
}

// An empty list does not by itself mean that nothing was found: failures return one too, so the
// caller has to look at `error`.
std::vector<LevelFinding> LevelChecker::CheckFile(const std::string& levelFile, std::string& error) {
    level::LevelDocument doc;
    if (!level::Load(levelFile, doc, error)) return {};
    return Check("LevelCheck", {{"shell", kShell}}, doc, error);
}

std::vector<LevelFinding> LevelChecker::CheckScene(const std::string& sceneName, std::string& error) {
    std::string file = Content::AssetPath("scenes/" + sceneName + ".json");
    auto text = files::ReadAll(file);
    if (!files::IsSafeFileName(sceneName) || !text) {
        error = "no scene '" + sceneName + "'";
        return {};
    }
    // Parsing without exceptions yields a discarded value for malformed text, which is no object
    // and so fails the next test.
    nlohmann::json data = nlohmann::json::parse(*text, nullptr, false);
    if (!data.is_object() || !data.contains("level") || !data["level"].is_string()) {
        error = file + ": names no level file";
        return {};
    }
    std::string path = level::ResolveLevelPath(data["level"].get<std::string>(), error);
    level::LevelDocument doc;
    if (path.empty() || !level::Load(path, doc, error)) return {};
    // The rest of the scene's data goes along, so its own navigation settings apply, unlike in
    // CheckFile, which supplies just a shell.
    return Check(sceneName, std::move(data), doc, error);
}

std::vector<std::string> LevelChecker::LevelScenes() {
    std::vector<std::string> out;
    for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i) {
        std::string name = SceneManager::GetSceneNameByBuildIndex(i);
        auto text = files::ReadAll(Content::AssetPath("scenes/" + name + ".json"));
        // Scenes in the build list whose file cannot be read are passed over silently, as are
        // those that do not parse or name no level.
        if (!text) continue;
        nlohmann::json data = nlohmann::json::parse(*text, nullptr, false);
        if (data.is_object() && data.contains("level")) out.push_back(name);
    }
    return out;
}

}  // namespace ash
