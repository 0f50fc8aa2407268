/*
 * Runs a chest from its twinkling closed state to open, by a tap or from a save, and creates the
 * items taken from it. Start turns the two item names into templates, which SpawnItem later needs.
 * TryOpen does the checks, the effects and the choice window, while LoadProcess repeats just the
 * lasting part for a restored chest. Both paths set `opened`, which ends the twinkle and blocks
 * another tap, then mirror the chest on the minimap and run EventAfterOpen last.
 */
#include "world/ItemChest.h"

#include "editor/LevelFile.h"
#include "flow/LevelEngine.h"
#include "hud/UI.h"
#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/render/MeshRenderer.h"
#include "player/Player.h"
#include "progression/Achievements.h"
#include "state/RecordHandlers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

namespace ash {

namespace {

constexpr Color kWhite{1, 1, 1, 1};

// An empty name is a valid way to say "no item" and gives null silently. A malformed name or one
// without a template also gives null, but logs the chest's path so the level can be corrected.
const GameObject* FindItemTemplate(const std::string& itemName, const GameObject& chest) {
    if (itemName.empty()) return nullptr;
    std::string name = ItemChest::TemplateName(itemName);
    if (name.empty()) {
        Log::Warn("[ItemChest] {}: \"{}\" is not an item name; that item cannot be taken", chest.Path(),
                  itemName);
        return nullptr;
    }
    if (!Content::HasTemplate(name)) {
        Log::Warn("[ItemChest] {}: no item template \"{}\"; that item cannot be taken", chest.Path(), name);
        return nullptr;
    }
    return Content::Template(name);
}

// Looks at direct children only and keeps their order, because OpenChestOnMiniMap pairs chests by
// position in these lists.
std::vector<GameObject*> ChestsUnder(const char* root) {
    std::vector<GameObject*> out;
    if (GameObject* group = GameObject::Find(root))
        for (auto& child : group->children())
            if (child->name.find("ItemChest") != std::string::npos) out.push_back(child.get());
    return out;
}

}  // namespace

std::string ItemChest::TemplateName(const std::string& itemName) {
    // Names come from level files: a plain template name, never a path.
    bool plain = !itemName.empty() && std::all_of(itemName.begin(), itemName.end(), [](char ch) {
        // The cast matters: std::isalnum is undefined for a negative char, which a non-ASCII byte
        // can be.
        return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-';
    });
    return plain ? "items/" + itemName : std::string();
}

// Overwrites both pointers, so an object set by hand must be assigned after this has run. Outside
// a playable level they keep their values.
void ItemChest::Start() {
    if (!InPlayableLevel()) return;
    item1 = FindItemTemplate(item1name, gameObject());
    item2 = FindItemTemplate(item2name, gameObject());
}

void ItemChest::Update() {
    if (opened) return;
    // A triangle wave: u runs from 0 to 1.84 and t climbs from 0 to 0.92 and back, once in 1.84 /
    // 1.7, about 1.08 s. The colour swings from white at t = 0 to yellow at t = 0.92, where green
    // is about 0.93 and blue about 0.09.
    float u = std::fmod(Time::time() * 1.7f, 1.84f);
    float t = 0.92f - std::abs(u - 0.92f);
    SetTwinkle({1, 1 - (20.f / 255.f) * t, 1 - (251.f / 255.f) * t, 1});
}

void ItemChest::SetTwinkle(const Color& c) {
    color = c;
    for (MeshRenderer* r : {shaderTwinkleGo1.get(), shaderTwinkleGo2.get()})
        if (r) r->SetColor(c);
}

void ItemChest::OnMouseDown() {
    TryOpen();
}

void ItemChest::TryOpen() {
    if (!InPlayableLevel()) return;
    Player* player = Player::InstanceOrNull();
    GameObject& go = gameObject();
    if (!player || go.childCount() == 0) return;
    Vec3 from = go.GetChild(0)->transform().position();
    if (glm::distance(from, player->transform().position()) > kReach) return;
    UI* ui = UI::InstanceOrNull();
    if (opened) return;
    if (ui) {
        // Either sign of an open choice window, the HUD's flag or the visible object, blocks a
        // second chest.
        GameObject* window = ui->gameObject().FindChild("ItemSelector");
        if (ui->itemSelectorOpen || (window && window->activeInHierarchy())) return;
    }

    if (auto* anim = go.GetComponent<Animation>()) anim->Play();
    if (auto* audio = go.GetComponent<AudioSource>()) audio->Play();
    // Opened before the window shows, so the window may take the chest as open.
    opened = true;
    if (ui) ui->ShowItemSelector(this);
    // Update no longer touches the colour once the chest is open, so without this the twinkle
    // would freeze at its last tint.
    SetTwinkle(kWhite);
    if (GameObject* arrow = arrowIndicator.get()) arrow->SetActive(false);
    if (Achievements* a = Achievements::InstanceOrNull()) a->AddAchievementProgress("TreasureHunter", 3);
    OpenChestOnMiniMap();
    EventAfterOpen.Run(this);
}

// Does not test `opened` itself; the save record calls it only for a chest that is still closed.
// Restoring adds no achievement progress.
void ItemChest::LoadProcess() {
    if (auto* anim = gameObject().GetComponent<Animation>()) anim->Play();
    SetTwinkle(kWhite);
    if (GameObject* arrow = arrowIndicator.get()) arrow->SetActive(false);
    opened = true;
    OpenChestOnMiniMap();
    EventAfterOpen.Run(this);
}

// The copy is found by position: the third chest under "_INTERACT" opens the third under
// "_MINI_MAP". Both groups must therefore list their chests in the same order, with "ItemChest" in
// each name.
void ItemChest::OpenChestOnMiniMap() {
    std::vector<GameObject*> chests = ChestsUnder("/_INTERACT");
    std::vector<GameObject*> copies = ChestsUnder("/_MINI_MAP");
    int at = -1;
    for (size_t i = 0; i < chests.size(); ++i)
        if (chests[i] == &gameObject()) at = static_cast<int>(i);
    // A chest outside "_INTERACT", or a minimap with fewer copies, has nothing to mirror.
    if (at < 0 || static_cast<size_t>(at) >= copies.size()) return;
    GameObject* copy = copies[static_cast<size_t>(at)];
    if (auto* anim = copy->GetComponent<Animation>()) anim->Play();
    // The copy's state is set directly instead of through LoadProcess, so its own EventAfterOpen
    // does not run.
    if (auto* chest = copy->GetComponent<ItemChest>(); chest && chest != this) {
        chest->opened = true;
        chest->SetTwinkle(kWhite);
    }
}

// An index other than 0 or 1 gives null, as does a missing player, since the item is placed
// relative to the player.
GameObject* ItemChest::SpawnItem(int32_t index) {
    const GameObject* item = index == 0 ? item1 : index == 1 ? item2 : nullptr;
    const std::string& itemName = index == 0 ? item1name : item2name;
    Player* player = Player::InstanceOrNull();
    if (!item || !player) return nullptr;
    // One unit below the player's origin: a player at (4, 1, 7) gets the item at (4, 0, 7).
    const Vec3 at = player->transform().position() - Vec3(0, 1, 0);
    // A chest built by hand (no catalogue name) copies the object it holds.
    const std::string name = TemplateName(itemName);
    if (!name.empty() && Content::HasTemplate(name)) return Content::Instantiate(name, at, Quat(1, 0, 0, 0));
    return Instantiate(*item, at, Quat(1, 0, 0, 0));
}

ASH_REGISTER(ItemChest, Component) {
    t.Field("item1name", &ItemChest::item1name);
    t.Field("item2name", &ItemChest::item2name);
    t.Field("shaderTwinkleGo1", &ItemChest::shaderTwinkleGo1);
    t.Field("shaderTwinkleGo2", &ItemChest::shaderTwinkleGo2);
    t.Field("arrowIndicator", &ItemChest::arrowIndicator);
    t.Field("EventAfterOpen", &ItemChest::EventAfterOpen);
    t.Field("opened", &ItemChest::opened, kRuntime);
    t.Field("color", &ItemChest::color, kRuntime);
    t.Method("TryOpen", &ItemChest::TryOpen);
    t.Method("LoadProcess", &ItemChest::LoadProcess);
    t.Method("OpenChestOnMiniMap", &ItemChest::OpenChestOnMiniMap);
    t.Method("SpawnItem", &ItemChest::SpawnItem);
    // "InteractObject": after the card monitor (100), before the secret button (300).
    t.Use(save::Record<bool>(
        "InteractObject", 200,
        [](save::RecordWriter& w, const ItemChest& c) { w.Bool("ChestOpened", c.opened); },
        [](save::RecordReader& r, const ItemChest&, bool& opened) { r.Bool("ChestOpened", opened); },
        [](ItemChest& c, const bool& opened) {
            // A saved false never closes a chest, and one already open does not run its after-open
            // calls again.
            if (opened && !c.opened) c.LoadProcess();
        }));
    // Level files name the two items; an absent name is no item. After the monitor (2).
    t.Use(level::Record(
        3,
        [](const ItemChest& c, level::Attributes& a) {
            a.SetText("item1", c.item1name);
            a.SetText("item2", c.item2name);
        },
        [](ItemChest& c, const level::Attributes& a, std::string&) {
            c.item1name = a.Text("item1");
            c.item2name = a.Text("item2");
            return true;
        }));
}

}  // namespace ash
