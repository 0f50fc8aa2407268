/*
 * Assembles chests, doors and interactive monitors from code, so tests of world objects need no
 * scene file. SetUp extends the player fixture with a recording chest window and the two scene
 * groups, then creates the player and runs one frame. The Make helpers return the main component
 * without advancing a frame, so a test can still change its fields before it steps. A door and a
 * monitor are tied together by passing the same identifier to both helpers.
 */
#pragma once
// A small playable level for the world objects: the player's fixture plus the scene groups, a HUD
// that records the chest window, and helpers that build chests and monitors as the templates do.
#include "player/PlayerFixture.h"

#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Canvas.h"
#include "world/IdentComponent.h"
#include "world/InteractMonitorNew.h"
#include "world/ItemChest.h"
#include "world/OpenCloseDoor.h"

#include <string>
#include <vector>

namespace ash::test {

// Stands in for the chest window: it keeps the open chest and the open flag as state and draws
// nothing.
class ChestWindowUI : public RecordingUI {
  public:
    // One entry for each time the window is shown, repeats included. Hiding the window leaves the
    // list alone, so a test can still count openings afterwards.
    std::vector<ItemChest*> shown;
    void ShowItemSelector(ItemChest* chest) override {
        shown.push_back(chest);
        currChest = chest;
        itemSelectorOpen = true;
    }
    void HideItemSelector() override {
        currChest = nullptr;
        itemSelectorOpen = false;
    }
};

// A clip with only a name and a length, which is enough to look it up and to time it; it has no
// motion set.
inline AnimationClip Clip(const std::string& name, float length) {
    AnimationClip c;
    c.name = name;
    c.length = length;
    return c;
}

class WorldTest : public PlayerTest {
  protected:
    // The base SetUp goes first because it provides the HUD used on the next line. The scene
    // groups exist before the player is made and before the first frame runs.
    void SetUp() override {
        PlayerTest::SetUp();
        window = ui->gameObject().AddComponent<ChestWindowUI>();
        interact = GameObject::Create("_INTERACT");
        minimap = GameObject::Create("_MINI_MAP");
        MakePlayer();
        Step();
    }

    // A chest whose reach point (its first child) stands at `at`.
    ItemChest* MakeChest(const Vec3& at, GameObject* parent, const std::string& name = "ItemChest") {
        GameObject* go = GameObject::Create(name, parent);
        go->tag = ItemChest::kTag;
        go->transform().SetPosition(at);
        GameObject::Create("ReachPoint", go);
        auto* anim = go->AddComponent<Animation>();
        // Automatic play is off, so the opening clip does not start by itself and a chest begins
        // closed.
        anim->playAutomatically = false;
        anim->AddClip(Clip("Open", 0.5f));
        go->AddComponent<AudioSource>()->playOnAwake = false;
        // Added after the animation and the audio source, so both are already on the object when
        // the chest component arrives.
        auto* chest = go->AddComponent<ItemChest>();
        chest->item1name = "Health";
        chest->item2name = "AmmoHandgun";
        return chest;
    }

    // A door with identifier `ident` and its opening clip.
    OpenCloseDoor* MakeDoor(const std::string& ident, const std::string& name = "Door") {
        GameObject* go = GameObject::Create(name);
        // The same text has to be given to MakeMonitor as its door identifier for the monitor to
        // refer to this door.
        go->AddComponent<IdentComponent>()->ident = ident;
        auto* anim = go->AddComponent<Animation>();
        anim->playAutomatically = false;
        anim->AddClip(Clip("Open", 1));
        return go->AddComponent<OpenCloseDoor>();
    }

    // A monitor whose model (first child) stands at `at`, with the screen children it drives.
    InteractMonitorNew* MakeMonitor(const Vec3& at, CardLock lock, const std::string& doorIdent) {
        GameObject* go = GameObject::Create("Monitor", interact);
        go->tag = InteractMonitorNew::kTag;
        go->AddComponent<BoxCollider>();
        GameObject* model = GameObject::Create("Model", go);
        // Only the model is placed; the root keeps its default position, so distances should be
        // measured from the model.
        model->transform().SetPosition(at);
        auto* insert = model->AddComponent<Animation>();
        insert->playAutomatically = false;
        insert->AddClip(Clip("InsertCard", 0.8f));
        GameObject* cards = GameObject::Create("CARDS", model);
        // All three cards start hidden, so one found active has been switched on by the monitor or
        // the test.
        for (const char* c : {"green", "blue", "red"}) GameObject::Create(c, cards)->SetActive(false);
        GameObject* screen = GameObject::Create("Screen", model);
        screen->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
        screen->AddComponent<GraphicRaycaster>();
        screen->AddComponent<CanvasGroup>();
        screen->AddComponent<CanvasScaler>();
        auto* blink = screen->AddComponent<Animation>();
        blink->playAutomatically = false;
        blink->AddClip(Clip("MonitorUI_RedBlink", 0.6f));
        GameObject::Create("OpenText", screen)->AddComponent<Text>();
        GameObject* wait = GameObject::Create("WaitText", screen);
        wait->AddComponent<Text>();
        // The idle screen shows the open text while the wait text, door icon and card icon are
        // hidden. A test reads a change of state from which of them is active.
        wait->SetActive(false);
        GameObject* icon = GameObject::Create("DoorIcon", screen);
        icon->AddComponent<Image>();
        icon->SetActive(false);
        GameObject::Create("Background", screen)->AddComponent<Image>();
        GameObject* switcher = GameObject::Create("switcher", screen);
        GameObject::Create("close", switcher)->AddComponent<Image>();
        GameObject::Create("open", switcher)->AddComponent<Image>();
        GameObject* card = GameObject::Create("CardIcon", screen);
        card->AddComponent<Image>();
        auto* pulse = card->AddComponent<Animation>();
        pulse->playAutomatically = false;
        pulse->AddClip(Clip("Pulse", 0.3f));
        card->SetActive(false);
        auto* m = go->AddComponent<InteractMonitorNew>();
        // The lock, the door identifier and the screen links are filled in after the component is
        // added, so they have to be complete before the first step.
        m->cardLock = lock;
        m->targetDoorIdent = doorIdent;
        m->canvas = screen;
        m->cardIcon = card->GetComponent<Image>();
        return m;
    }

    // The path starts below the canvas object, so "WaitText" names the wait text directly. It
    // needs the canvas link that MakeMonitor sets.
    static GameObject* Screen(InteractMonitorNew* m, const char* path) { return m->canvas->FindChild(path); }

    ChestWindowUI* window = nullptr;
    GameObject* interact = nullptr;
    GameObject* minimap = nullptr;
};

}  // namespace ash::test
