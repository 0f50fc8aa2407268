/*
 * Builds the scene in code, in two stages. SetUp makes the provider, the level and the HUD;
 * MakePlayer is left to each test or derived fixture, so that provider values can be written
 * before the player starts. Reloads and strikes are finished by events in the firearms' animation
 * clips, so a test has to step frames to see them end. The recording HUD and enemy stand where the
 * real ones would, and keep what reaches them for later checks.
 */
#pragma once
// A small level for the player and firearm tests: the game state, the level engine, a HUD that
// records what it is asked to show, the player with its camera and the six firearms, and helpers
// for walls and enemies in front of the camera.
#include "enemies/Enemy.h"
#include "flow/LevelEngine.h"
#include "hud/UI.h"
#include "physics/PhysicsFixture.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "player/FirstPersonController.h"
#include "player/MouseLook.h"
#include "player/Player.h"
#include "state/Provider.h"
#include "support/TestEngine.h"
#include "player/Handgun.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace ash::test {

// The firearms' controller as the templates author it: a reload clip whose events end the reload,
// and the pistol's strike.
inline const char* kController = R"({
  "parameters": [{"name": "Fire", "type": "Trigger"}, {"name": "Reload", "type": "Trigger"},
                 {"name": "MeleeAttack", "type": "Trigger"}, {"name": "ReloadSpeed", "type": "Float", "default": 1}],
  "defaultState": "Idle",
  "states": [{"name": "Idle", "clip": {"name": "Idle", "length": 1, "wrapMode": "Loop"}},
             {"name": "Reload", "speedParameter": "ReloadSpeed",
              "clip": {"name": "Reload", "length": 1, "wrapMode": "Once",
                       "events": [{"time": 0.7, "function": "EndReloadingSound"}, {"time": 1, "function": "EndReloading"}]}},
             {"name": "MeleeAttack", "clip": {"name": "MeleeAttack", "length": 0.4, "wrapMode": "Once",
                       "events": [{"time": 0.2, "function": "MeleeAttack"}]}}],
  "transitions": [{"from": "Any", "to": "Reload", "conditions": [{"parameter": "Reload", "mode": "If"}]},
                  {"from": "Any", "to": "MeleeAttack", "conditions": [{"parameter": "MeleeAttack", "mode": "If"}]},
                  {"from": "Reload", "to": "Idle", "exitTime": 1},
                  {"from": "MeleeAttack", "to": "Idle", "exitTime": 1}]})";

// Counts calls by method name. Most overrides stop there, so a panel that is asked for never opens
// in a test.
class RecordingUI : public UI {
  public:
    std::map<std::string, int> calls;
    // Uses find because a missing name must read as 0, and operator[] would insert an entry and is
    // not allowed in a const method.
    int Count(const std::string& op) const {
        auto it = calls.find(op);
        return it == calls.end() ? 0 : it->second;
    }
    void ShowBonusHealthButton() override { ++calls["ShowBonusHealthButton"]; }
    void ShowBonusAmmoButton() override { ++calls["ShowBonusAmmoButton"]; }
    void ShowResurrectPanel() override { ++calls["ShowResurrectPanel"]; }
    void ShowDeathPanel() override { ++calls["ShowDeathPanel"]; }
    // The index is part of the key, so a call with 3 is counted under "TakeItem3", apart from
    // other indices.
    void TakeItem(int32_t index) override { ++calls["TakeItem" + std::to_string(index)]; }
    void ShowReloadingSlider(float speed, float length) override {
        ++calls["ShowReloadingSlider"];
        // The base method still runs here, so the slider behaves as it does in the game besides
        // being counted.
        UI::ShowReloadingSlider(speed, length);
    }
};

struct EnemyHit {
    float dmg;
    std::string attacker;
};
// Hit only stores the damage and the attacker's name. The base is not called, so hits take no
// health and the same enemy can be struck again.
class RecordingEnemy : public Enemy {
  public:
    std::vector<EnemyHit> hits;
    void Hit(float dmg, Vec3, std::string attacker) override { hits.push_back({dmg, std::move(attacker)}); }
};

class PlayerTest : public EngineTest {
  protected:
    // A derived SetUp must call this one first: it creates the provider, level and HUD pointers
    // that the helpers below use.
    void SetUp() override {
        EngineTest::SetUp();
        provider = GameObject::Create("Provider")->AddComponent<Provider>();
        level = GameObject::Create("_ENGINE_")->AddComponent<LevelEngine>();
        BuildHud();
    }

    void BuildHud() {
        GameObject* root = GameObject::Create("UI");
        ui = root->AddComponent<RecordingUI>();
        // Both layouts get the same buttons and children; ButtonText reads the first of them.
        for (const char* style : {"Controller_AshvaleStyle", "Controller_ClassicStyle"}) {
            GameObject* layout = GameObject::Create(style, root);
            for (const char* name : {"ShootButton", "ShootButton2"}) {
                GameObject* b = GameObject::Create(name, layout);
                b->AddComponent<Button>();
                GameObject::Create("CurrAmmo", b)->AddComponent<Text>();
                GameObject::Create("BagAmmo", b)->AddComponent<Text>();
                GameObject::Create("WeaponIcon", b)->AddComponent<Image>();
            }
        }
        GameObject* aim = GameObject::Create("AIM", root);
        GameObject::Create("Cross", aim)->AddComponent<Image>();
        GameObject::Create("Dot", aim)->AddComponent<Image>();
        inventory = GameObject::Create("WeaponInventory", root);
        inventory->SetActive(false);
    }

    // The player, started by the next frame. Its inventory buttons select their firearm.
    Player* MakePlayer() {
        GameObject* go = GameObject::Create("Player");
        go->tag = "Player";
        go->layer = Layers::Player;
        // Two nested objects are both named "Camera". The outer one carries the 0.7 eye height,
        // and the inner one has the Camera component and the "MainCamera" tag.
        GameObject* rig = GameObject::Create("Camera", go);
        rig->transform().SetLocalPosition({0, 0.7f, 0});
        GameObject* cam = GameObject::Create("Camera", rig);
        cam->tag = "MainCamera";
        Camera* camera = cam->AddComponent<Camera>();
        GameObject* group = GameObject::Create("_weapon", go);
        // Same height as the camera rig, so the firearms sit level with the eye.
        group->transform().SetLocalPosition({0, 0.7f, 0});
        for (const char* name : Player::kWeaponNames) {
            GameObject* w = GameObject::Create(name, group);
            Handgun* h = w->AddComponent<Handgun>();
            // The base of the damage figures in the tests: 20 for a plain shot, 25 with the bonus.
            h->damage = 20;
            // Has to match the clip name in kController. With a name that is not there, a reload
            // finishes at once instead of at the clip's end.
            h->reloadClip = "Reload";
            auto* anim = w->AddComponent<Animator>();
            std::string err;
            // A non-fatal check, since the fatal ones in gtest return without a value and this
            // method returns a pointer.
            EXPECT_TRUE(FieldTraits<AnimatorControllerPtr>::FromJson(nlohmann::json::parse(kController),
                                                                     anim->controller, err))
                << err;
            h->thisIsMainWeapon = std::string(name) == "Handgun";
        }
        go->AddComponent<MouseLook>();
        player = go->AddComponent<Player>();
        // Wired by hand before the first frame, so the controller has its look component and
        // camera when it starts.
        player->fpsContoller = go->AddComponent<FirstPersonController>();
        player->fpsContoller->m_MouseLook = go->GetComponent<MouseLook>();
        player->fpsContoller->m_Camera = camera;
        for (const char* name : Player::kWeaponNames) {
            GameObject* b = GameObject::Create(std::string("Button") + name, inventory);
            GameObject::Create("Text", b)->AddComponent<Text>();
            Player* p = player;
            std::string weapon = name;
            // Pointer and name are captured by value, so each button stays tied to its own firearm
            // and to the player built in this call.
            b->AddComponent<Button>()->onClick.AddListener([p, weapon] { p->ChangeWeapon(weapon); });
        }
        return player;
    }

    Handgun* Gun(const char* name) const { return player->WeaponComponent(name); }
    std::string ButtonText(const char* button, const char* child) const {
        GameObject* go =
            ui->gameObject().FindChild(std::string("Controller_AshvaleStyle/") + button + "/" + child);
        return go->GetComponent<Text>()->text;
    }

    // A solid box `distance` units in front of the player's camera.
    GameObject* Ahead(const std::string& name, float distance, const std::string& tag = "Untagged",
                      int layer = Layers::Wall) {
        Vec3 eye = player->mainCamera->transform().position();
        // The box is 1 deep, so its centre lies half a unit beyond the distance asked for: for 2.0
        // the centre is at 2.5 and the near face at 2.0. Ahead means +Z, which holds while the
        // camera is not turned.
        GameObject* g = Box(name, eye + Vec3(0, 0, distance + 0.5f), {2, 2, 1}, layer);
        g->tag = tag;
        return g;
    }
    RecordingEnemy* EnemyAhead(float distance) {
        // The tag and layer are set before the component is added, so the enemy is in place as one
        // from the start.
        GameObject* g = Ahead("Zombie", distance, "Enemy", Layers::Enemy);
        return g->AddComponent<RecordingEnemy>();
    }

    Provider* provider = nullptr;
    LevelEngine* level = nullptr;
    RecordingUI* ui = nullptr;
    GameObject* inventory = nullptr;
    // Null until MakePlayer runs. Gun, Ahead and EnemyAhead all go through it, so they need that
    // call first.
    Player* player = nullptr;
};

}  // namespace ash::test
