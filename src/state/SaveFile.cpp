/*
 * Turns the running game into the text of a save and back. BuildSaveText writes Provider, then
 * Level, and for a level save also the player, the grouped objects and the fog. Loading parses the
 * XML and has BuildPlan stage the values in a Plan before ApplySaveText changes any state. A level
 * load needs both phases: SceneAndState restores the Provider and names the scene, and
 * LevelObjects, once that scene runs, restores counters, objects and fog colours. Object records
 * carry no identity, so saving and loading must see a group's children in the same order.
 */
#include "state/SaveFile.h"

#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "state/RecordHandlers.h"
#include "state/StateHooks.h"

#include <memory_resource>
#include <charconv>
#include <cstring>
#include <iterator>

#ifndef ASH_GAME_VERSION
#define ASH_GAME_VERSION "0"
#endif

namespace ash::save {
namespace {

using P = Provider;

// ---- the "Provider" element ------------------------------------------------------------------

// Provider's Saved(...) fields, in the order its registration declares them.
const TypeInfo& ProviderType() {
    static const TypeInfo* t = Registry::Get().Of<Provider>();
    return *t;
}

void WriteProvider(const P& p, RecordWriter& w) {
    w.Text("GameVersion", ASH_GAME_VERSION);
    WriteSavedFields(ProviderType(), p, w);
}

// ---- the "Level" element ---------------------------------------------------------------------

// Levels keep their engine on "_ENGINE_"; any other object may carry it too.
SavedLevel* FindLevel() {
    if (GameObject* e = FindObjectNamed("_ENGINE_"))
        if (auto* level = e->GetComponent<SavedLevel>()) return level;
    return FindFirstInScene<SavedLevel>();
}

// The attribute names here must match ReadLevelHeader and ReadLevelCounters; LevelTitle alone is
// not read by either.
void WriteLevel(const P& p, RecordWriter& w) {
    SavedLevel* level = FindLevel();
    w.Int("GameType", static_cast<int32_t>(p.gameType));
    w.Text("GameMode", p.gameMode);
    w.Int("Difficult", static_cast<int32_t>(p.gameDifficult));
    w.Text("LevelName", Engine::Get().activeScene().name());
    w.Text("LevelTitle", level ? level->GetLevelName() : std::string("none"));
    // A hub record ends here, and BuildPlan stops at a hub Level in the same way, so neither side
    // expects counters.
    if (p.gameType == P::GameType::Hub) return;
    LevelCounters c;
    if (level)
        c = level->SaveLevelCounters();
    else
        Log::Warn("[Provider] saving inside a level without a level engine: the level counters are zero");
    w.Int("Credit", c.currCredit);
    w.Int("ZCoins", c.currZ);
    w.Bool("SuperCredit", c.superCredit);
    w.Int("SecretRoom", c.currSecret);
    w.Float("GetDamage", c.getDamage);
    w.Float("AimShot", c.aimShot);
    w.Float("MissShot", c.missShot);
    w.Float("LevelTime", c.levelTime);
    if (c.navigatorPoint) w.Text("NavigatorPoint", *c.navigatorPoint);
    w.Bool("BlueCard", c.blueCard);
    w.Bool("GreenCard", c.greenCard);
    w.Bool("RedCard", c.redCard);
}

struct LevelHeader {
    P::GameType gameType = P::GameType::Hub;
    // Stays unset when the attribute is absent, and ApplySaveText then keeps the Provider's
    // current mode.
    std::optional<std::string> gameMode;
    P::GameDifficult difficult = P::GameDifficult::easy;
    std::string levelName;
};

bool ReadLevelHeader(RecordReader& r, LevelHeader& out) {
    // Read as plain integers and checked before the casts at the end, so a Difficult of 3 is
    // refused with a message and never becomes an enum value.
    int32_t type = 0, difficult = 0;
    std::string mode;
    if (!r.Int("GameType", type)) return false;
    if (type != 0 && type != 1) return r.Fail("GameType " + std::to_string(type) + " is neither 0 nor 1");
    if (r.OptionalText("GameMode", mode)) out.gameMode = mode;
    if (!r.Int("Difficult", difficult)) return false;
    if (difficult < 0 || difficult > 2)
        return r.Fail("Difficult " + std::to_string(difficult) + " is not 0, 1 or 2");
    if (!r.Text("LevelName", out.levelName)) return false;
    // The name becomes a scene file name: nothing that reaches outside the scenes folder.
    if (!files::IsSafeFileName(out.levelName))
        return r.Fail("LevelName \"" + out.levelName + "\" is not a scene name");
    out.gameType = static_cast<P::GameType>(type);
    out.difficult = static_cast<P::GameDifficult>(difficult);
    return r.ok();
}

bool ReadLevelCounters(RecordReader& r, LoadedLevelCounters& c) {
    int32_t z;
    bool super;
    std::string point;
    // Single results are not checked: this relies on the reader keeping an error once set, so that
    // ok() at the end reports a failure in any of these calls.
    r.Int("Credit", c.currCredit);
    // The counter is assigned only when the attribute is there, so an absent ZCoins leaves currZ
    // as it was constructed.
    if (r.OptionalInt("ZCoins", z)) c.currZ = z;
    if (r.OptionalBool("SuperCredit", super)) c.superCredit = super;
    r.Int("SecretRoom", c.currSecret);
    r.Float("GetDamage", c.getDamage);
    r.WholeNumber("AimShot", c.aimShot);
    r.WholeNumber("MissShot", c.missShot);
    r.Float("LevelTime", c.levelTime);
    if (r.OptionalText("NavigatorPoint", point)) c.navigatorPoint = point;
    r.Bool("BlueCard", c.blueCard);
    r.Bool("GreenCard", c.greenCard);
    r.Bool("RedCard", c.redCard);
    return r.ok();
}

// ---- "MiniMap" -------------------------------------------------------------------------------

SavedFogLayer* FindFog() {
    return FindFirstInScene<SavedFogLayer>();
}

// Only alpha is saved; ReadMiniMap rebuilds each cell as black, so an alpha of 0.5 comes back as
// 0, 0, 0, 0.5.
void WriteMiniMap(const SavedFogLayer& fog, RecordWriter& w) {
    std::vector<Color> colors = fog.SavedFogColors();
    w.Int("Count", static_cast<int32_t>(colors.size()));
    // The digits go in after the five letters of Block and overwrite the previous ones, so cell 12
    // is Block12; the last byte is held back for the terminator.
    char name[24] = "Block";
    for (size_t i = 0; i < colors.size(); ++i) {
        *std::to_chars(name + 5, name + sizeof name - 1, i).ptr = '\0';
        w.Float(name, colors[i].a);
    }
}

bool ReadMiniMap(RecordReader& r, std::vector<Color>& out) {
    int32_t count;
    if (!r.Int("Count", count)) return false;
    // Without this check a negative count would skip the loop and pass as an empty map.
    if (count < 0) return r.Fail("Count " + std::to_string(count) + " is negative");
    // Grown cell by cell: a wrong Count fails at the first missing cell, never allocates for it.
    out.clear();
    char name[24] = "Block";
    for (int32_t i = 0; i < count; ++i) {
        *std::to_chars(name + 5, name + sizeof name - 1, i).ptr = '\0';
        float a;
        if (!r.Float(name, a)) return false;
        out.emplace_back(0.f, 0.f, 0.f, a);
    }
    return true;
}

// ---- per-object records ----------------------------------------------------------------------

void WriteRecord(const std::vector<const RecordHandler*>& handlers, const GameObject& go, RecordWriter& w) {
    // An object without the handler's component gets no attributes from it, and BuildPlan skips
    // the handler by the same pick.
    for (const RecordHandler* h : handlers)
        if (const void* target = h->pick(go)) h->write(w, target);
}

// One parsed value waiting for its apply step. The target is a bare pointer into the scene, so the
// plan has to be applied before the scene's objects go away.
struct StagedRecord {
    const RecordHandler* handler;
    void* target;
    void* value;  // in the plan's arena
};

// Staged values of one document, destroyed together.
class StagedArena {
  public:
    StagedArena() = default;
    StagedArena(const StagedArena&) = delete;
    StagedArena& operator=(const StagedArena&) = delete;
    ~StagedArena() {
        // The buffer frees memory without running destructors, so each value is destroyed by hand
        // here, while memory_ still exists.
        for (auto& [value, destroy] : live_) destroy(value);
    }
    void* Make(const RecordHandler& h) {
        void* m = memory_.allocate(h.stagedSize, h.stagedAlign);
        h.construct(m);
        // Listed for destruction only after construct has returned, so a throwing constructor
        // leaves nothing half-made in live_.
        live_.emplace_back(m, h.destroy);
        return m;
    }

  private:
    // Never moves or reuses a block, which keeps each StagedRecord::value valid while later ones
    // are made.
    std::pmr::monotonic_buffer_resource memory_{16 * 1024};
    std::vector<std::pair<void*, void (*)(void*)>> live_;
};

// Everything taken from one document. The has flags are needed because a default LevelHeader is
// itself a valid hub, and an empty fog map is valid too. The arena must live as long as records is
// used.
struct Plan {
    SavedValues provider;
    bool hasLevel = false;
    LevelHeader level;
    bool hasCounters = false;
    LoadedLevelCounters counters;
    std::vector<StagedRecord> records;  // "Player" and the groups, in document order
    StagedArena staged;
    bool hasMiniMap = false;
    std::vector<Color> miniMap;
};

bool ParseDocument(std::string_view text, pugi::xml_document& doc, std::string& error) {
    // load_buffer copies the text, so doc does not depend on the caller's buffer; naming UTF-8
    // turns off pugixml's guess at the encoding.
    pugi::xml_parse_result res =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!res) {
        error = "not a whole XML document: " + std::string(res.description()) + " at byte " +
                std::to_string(res.offset);
        return false;
    }
    if (!doc.document_element()) {
        error = "no root element";
        return false;
    }
    return true;
}

enum class Kind { Other, Provider, Level, MiniMap, Player, Group };

// Element kinds by name; a run of records of one kind costs one comparison each.
struct KindOf {
    // Points at a name inside the document and is not a copy, so the document must outlive this
    // object.
    const char* last = nullptr;
    Kind kind = Kind::Other;
    size_t group = 0;
    void Classify(const char* name) {
        if (last && std::strcmp(name, last) == 0) return;
        last = name;
        group = 0;
        std::string_view n = name;
        if (n == "Provider")
            kind = Kind::Provider;
        else if (n == "Level")
            kind = Kind::Level;
        else if (n == "MiniMap")
            kind = Kind::MiniMap;
        else if (n == kPlayerElement)
            kind = Kind::Player;
        else {
            kind = Kind::Other;
            for (size_t gi = 0; gi < std::size(kGroupRecords); ++gi)
                if (n == kGroupRecords[gi].element) {
                    kind = Kind::Group;
                    group = gi;
                }
        }
    }
};

// Reads a document into a plan without touching anything. Phase 1 stops after "Level" but still
// checks the level-only parts it can check without the scene; phase 2 stages the object records
// against the running scene as well.
bool BuildPlan(const pugi::xml_node& root, LoadPhase phase, Plan& plan, std::string& error) {
    bool levelSave = false;
    // Progress through one group. A set handlers pointer marks that the lookup was done, since
    // group stays null when the scene has no such object; seen is the child index of the next
    // record.
    struct GroupState {
        GameObject* group = nullptr;
        const std::vector<const RecordHandler*>* handlers = nullptr;
        size_t seen = 0;
    };
    GroupState groups[std::size(kGroupRecords)];
    KindOf kind;
    for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element) continue;
        kind.Classify(e.name());
        if (kind.kind == Kind::Provider) {
            RecordReader r(e, "Provider", &error);
            if (!ReadSavedFields(ProviderType(), r, plan.provider)) return false;
        } else if (kind.kind == Kind::Level) {
            RecordReader r(e, "Level", &error);
            if (!ReadLevelHeader(r, plan.level)) return false;
            plan.hasLevel = true;
            levelSave = plan.level.gameType != P::GameType::Hub;
            if (levelSave) {
                if (!ReadLevelCounters(r, plan.counters)) return false;
                plan.hasCounters = true;
            }
            if (!levelSave) return true;  // a hub save ends at "Level"
        } else if (!levelSave) {
            continue;  // level parts before "Level" are not part of the document's meaning
        } else if (kind.kind == Kind::MiniMap) {
            RecordReader r(e, "MiniMap", &error);
            if (!ReadMiniMap(r, plan.miniMap)) return false;
            plan.hasMiniMap = true;
        } else if (phase == LoadPhase::LevelObjects &&
                   (kind.kind == Kind::Player || kind.kind == Kind::Group)) {
            GameObject* target = nullptr;
            const std::vector<const RecordHandler*>* handlers = nullptr;
            const char* where = kPlayerElement;
            long index = -1;
            if (kind.kind == Kind::Player) {
                handlers = &RecordHandlers::For(kPlayerElement);
            } else {
                const GroupRecord& g = kGroupRecords[kind.group];
                GroupState& st = groups[kind.group];
                if (!st.handlers) {
                    st.group = FindObjectNamed(g.group);
                    st.handlers = &RecordHandlers::For(g.element);
                    if (st.group) plan.records.reserve(plan.records.size() + st.group->childCount());
                }
                // The third ItemObject gets k = 2 and needs at least three children in _ITEM; with
                // two, the load fails. Fewer records than children is accepted, and the remaining
                // children are left as they are.
                size_t k = st.seen++;
                where = g.element;
                index = static_cast<long>(k);
                if (!st.group || k >= st.group->childCount()) {
                    error = std::string(g.element) + " " + std::to_string(k) + ": the scene's \"" + g.group +
                            "\" has " + std::to_string(st.group ? st.group->childCount() : 0) + " objects";
                    return false;
                }
                target = st.group->GetChild(k);
                handlers = st.handlers;
            }
            RecordReader r(e, where, &error, index);
            for (const RecordHandler* h : *handlers) {
                // A grouped record serves one child for all its handlers, while for Player each
                // handler finds its own object.
                GameObject* go = target ? target : h->locate();
                void* picked = go ? h->pick(*go) : nullptr;
                if (!picked) continue;
                void* value = plan.staged.Make(*h);
                h->parse(r, picked, value);
                if (!r.ok()) return false;
                plan.records.push_back({h, picked, value});
            }
        }
    }
    return true;
}

}  // namespace

GameObject* FindObjectNamed(std::string_view name) {
    // Breadth first: the objects looked up this way (groups, overlays) sit near the roots.
    Engine& e = Engine::Get();
    // The roots of both scenes form one level, active scene first, so a persistent root is found
    // before a deeper object of the active scene.
    std::vector<GameObject*> level;
    for (Scene* s : {&e.activeScene(), &e.persistentScene()})
        for (auto& r : s->roots()) level.push_back(r.get());
    std::vector<GameObject*> next;
    while (!level.empty()) {
        for (GameObject* g : level)
            if (g->name == name) return g;
        next.clear();
        for (GameObject* g : level)
            for (auto& c : g->children()) next.push_back(c.get());
        level.swap(next);
    }
    return nullptr;
}

// Counts a last line without a newline as well: a, newline, b gives 2, the same with a newline at
// the end still gives 2, and empty text gives 0.
size_t CountLines(std::string_view text) {
    if (text.empty()) return 0;
    size_t n = 0;
    for (char c : text)
        if (c == '\n') ++n;
    return text.back() == '\n' ? n : n + 1;
}

std::string BuildSaveText(Provider& p) {
    pugi::xml_document doc;
    pugi::xml_node game = doc.append_child("GAME");
    RecordWriter provider(game.append_child("Provider"));
    WriteProvider(p, provider);
    // Level has to come before the parts below, because BuildPlan ignores them until it has read
    // it.
    RecordWriter level(game.append_child("Level"));
    WriteLevel(p, level);
    if (p.gameType != P::GameType::Hub) {
        RecordWriter player(game.append_child(kPlayerElement));
        for (const RecordHandler* h : RecordHandlers::For(kPlayerElement))
            if (GameObject* go = h->locate())
                if (const void* target = h->pick(*go)) h->write(player, target);
        for (const GroupRecord& g : kGroupRecords) {
            GameObject* group = FindObjectNamed(g.group);
            if (!group) continue;
            const auto& handlers = RecordHandlers::For(g.element);
            for (auto& child : group->children()) {
                // Written even for a child with no matching handler: records are matched by
                // position, so a gap would shift each later record to the wrong object.
                RecordWriter w(game.append_child(g.element));
                w.Text("ObjName", child->name);
                WriteRecord(handlers, *child, w);
            }
        }
        if (SavedFogLayer* fog = FindFog()) {
            RecordWriter w(game.append_child("MiniMap"));
            WriteMiniMap(*fog, w);
        }
    }
    return ToText(doc);
}

// Checks without a scene, so Player and group records are not parsed; a true result says nothing
// about them.
bool ValidateSaveText(std::string_view text, std::string& error) {
    pugi::xml_document doc;
    if (!ParseDocument(text, doc, error)) return false;
    Plan plan;
    return BuildPlan(doc.document_element(), LoadPhase::SceneAndState, plan, error);
}

LoadOutcome ApplySaveText(Provider& p, std::string_view text, LoadPhase phase) {
    LoadOutcome out;
    pugi::xml_document doc;
    Plan plan;
    // Both steps finish before the first change, so a document that fails here returns its error
    // and leaves the Provider and the scene untouched.
    if (!ParseDocument(text, doc, out.error) || !BuildPlan(doc.document_element(), phase, plan, out.error))
        return out;
    // A level save goes on in its scene, so a scene the game does not have makes the document unusable;
    // a hub save still brings the progress back and only its scene is not loaded.
    bool sceneKnown = true;
    if (phase == LoadPhase::SceneAndState && plan.hasLevel && !SceneManager::HasScene(plan.level.levelName)) {
        sceneKnown = false;
        std::string why = "LevelName \"" + plan.level.levelName + "\" names no scene the game has";
        if (plan.level.gameType != P::GameType::Hub) {
            out.error = why;
            return out;
        }
        Log::Error("[Provider] {}; the progress is loaded, the scene is not", why);
    }
    out.applied = true;
    // Runs in both phases, so the second call puts the Provider's saved fields back if the scene's
    // start changed them.
    ApplySavedFields(p, plan.provider);
    if (phase == LoadPhase::SceneAndState) {
        // A document without Level still restores the Provider but names no scene.
        if (!plan.hasLevel) return out;
        p.gameType = plan.level.gameType;
        if (plan.level.gameMode) p.gameMode = *plan.level.gameMode;
        p.gameDifficult = plan.level.difficult;
        if (p.gameType != P::GameType::Hub) p.loadProcess = true;
        if (sceneKnown) out.sceneToLoad = plan.level.levelName;
        return out;
    }
    // Counters come before the records, so an apply step that touches the level works on restored
    // values.
    if (plan.hasCounters) {
        if (SavedLevel* level = FindLevel())
            level->RestoreLevelCounters(plan.counters);
        else
            Log::Warn("[Provider] the loaded level has no level engine: its counters are not restored");
    }
    // Applied through pointers taken by BuildPlan, so one apply step must not destroy an object
    // that a later record targets.
    for (StagedRecord& s : plan.records) s.handler->apply(s.target, s.value);
    // Colours from an earlier load belong to another level's fog.
    p.loadColors = plan.hasMiniMap ? std::move(plan.miniMap) : std::vector<Color>();
    return out;
}

}  // namespace ash::save
