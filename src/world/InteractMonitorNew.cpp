/*
 * Opens a linked door from a monitor with a screen, checking the player's reach and access card
 * first. A press goes through ButtonOpen to OpenProcess or NeedCardProcess. OpenProcess opens the
 * door at once when no card is needed or a save is being restored, and otherwise after a
 * one-second card insertion. Both ways end in OpenNow, which marks the monitor opened and repaints
 * the screen. The opened and opening_ flags keep a second press from starting the process again.
 */
#include "world/InteractMonitorNew.h"

#include "editor/LevelFile.h"
#include "flow/LevelEngine.h"
#include "localization/QARNLocalizator.h"
#include "platform/animation/Animation.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "player/Player.h"
#include "state/RecordHandlers.h"
#include "world/IdentComponent.h"
#include "world/OpenCloseDoor.h"
#include "world/WorldScene.h"

#include <glm/geometric.hpp>

namespace ash {

namespace monitor {

bool HasCard(CardLock lock) {
    // Unlocked monitors pass before the level engine is looked up, so they work in scenes without
    // one, where any card lock refuses.
    if (lock == CardLock::none) return true;
    LevelEngine* level = LevelEngine::InstanceOrNull();
    if (!level) return false;
    switch (lock) {
        case CardLock::green:
            return level->greenCard;
        case CardLock::blue:
            return level->blueCard;
        case CardLock::red:
            return level->redCard;
        default:
            return false;
    }
}

float DistanceToPlayer(const GameObject& go, bool fromFirstChild) {
    Player* player = Player::InstanceOrNull();
    // Infinity fails every reach test, so callers need no check of their own for a missing player.
    if (!player) return kInfinity;
    // The first child, when there is one, holds the model, which may stand away from the root
    // object's origin.
    const GameObject* from = fromFirstChild && go.childCount() > 0 ? go.GetChild(0) : &go;
    return glm::distance(from->transform().position(), player->transform().position());
}

}  // namespace monitor

namespace {

const char* CardName(CardLock lock) {
    switch (lock) {
        case CardLock::green:
            return "green";
        case CardLock::blue:
            return "blue";
        case CardLock::red:
            return "red";
        default:
            // Null for "none": a caller that joins this to a string must rule that case out first.
            return nullptr;
    }
}

// A null object or a missing component is passed over, so screens may lack some of these parts.
template <class T>
void Switch(GameObject* go, bool on) {
    if (T* c = go ? go->GetComponent<T>() : nullptr) c->SetEnabled(on);
}

}  // namespace

std::string InteractMonitorNew::CardText(CardLock lock, QARNLanguage language) {
    static const char* const kTexts[3][3] = {
        {"Использована зелёная карта доступа... \n Открыто", "Использована синяя карта доступа... \n Открыто",
         "Использована красная карта доступа... \n Открыто"},
        {"그린 카드 사용... \n 문이 열렸다", "블루카드 사용... \n 문이 열렸다",
         "레드카드 사용... \n 문이 열렸다"},
        {"Green card used... \n The door was opened", "Blue card used... \n The door was opened",
         "Red card used... \n The door was opened"}};
    // The columns run green, blue, red and rely on the enum values 1, 2, 3. A lock of 2 in Korean
    // reads row 1, column 1, the blue card's text; "none" gives -1 and so an empty string.
    int card = static_cast<int>(lock) - 1;
    if (card < 0 || card > 2) return {};
    // Every language other than Russian and Korean falls to the English row.
    int row = language == QARNLanguage::Russian ? 0 : language == QARNLanguage::Korean ? 1 : 2;
    return kTexts[row][card];
}

// Null when there is no canvas or no such child; callers test the result before using it.
GameObject* InteractMonitorNew::Screen(const char* path) const {
    GameObject* c = canvas.get();
    return c ? c->FindChild(path) : nullptr;
}

void InteractMonitorNew::ResolveDoor() {
    // A door once found is kept. A failed search leaves it null, so the next OpenProcess tries
    // again.
    if (door || targetDoorIdent.empty()) return;
    door = IdentComponent::FindLast(targetDoorIdent);
    if (!door) Log::Warn("[InteractMonitorNew] {}: no door \"{}\"", gameObject().Path(), targetDoorIdent);
}

void InteractMonitorNew::Start() {
    // In the editor scene the collider and canvas are left alone and no door is sought; only the
    // card icon is coloured.
    if (!world::InEditorScene()) {
        if (disableCollider)
            if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
        if (GameObject* c = canvas.get())
            if (auto* group = c->GetComponent<CanvasGroup>()) group->blocksRaycasts = true;
        ResolveDoor();
        // The screen starts inert, until EnabledCanvas is called.
        DisableCanvas();
    }
    ColourCardIcon();
}

void InteractMonitorNew::ColourCardIcon() {
    Image* icon = cardIcon.get();
    if (!icon || cardLock == CardLock::none) return;
    switch (cardLock) {
        case CardLock::green:
            icon->color = {0.06f, 1, 0, 0.7f};
            break;
        case CardLock::blue:
            icon->color = {0, 0.5f, 1, 0.7f};
            break;
        // "None" has returned above, so red is what remains here.
        default:
            icon->color = {1, 0.16f, 0, 0.7f};
            break;
    }
    icon->gameObject().SetActive(true);
}

void InteractMonitorNew::Refresh() {
    ColourCardIcon();
}

// The gamepad path has to pass two limits: kGamepadReach here and kReach again in ButtonOpen, so
// the smaller one decides.
void InteractMonitorNew::Update() {
    // The flags come first, so a used monitor polls neither the button nor the distance.
    if (opened || opening_ || !Input::GetJoystickButtonDown(kGamepadButton)) return;
    if (monitor::DistanceToPlayer(gameObject(), true) <= kGamepadReach) ButtonOpen();
}

void InteractMonitorNew::ButtonOpen() {
    if (world::InEditorScene()) return;
    // An open door stays open, and a card going in is not pressed again.
    if (opened || opening_) return;
    if (monitor::DistanceToPlayer(gameObject(), true) > kReach) return;
    if (monitor::HasCard(cardLock))
        OpenProcess(false);
    else
        NeedCardProcess();
}

// Makes no check of reach or card; ButtonOpen does that for the player. With immidiatly set, the
// card animation and the wait are skipped, as restoring a save needs.
void InteractMonitorNew::OpenProcess(bool immidiatly) {
    ResolveDoor();
    // The text is set before the door is handled, so during the card wait it already says the door
    // was opened.
    if (Text* text = Screen("OpenText") ? Screen("OpenText")->GetComponent<Text>() : nullptr) {
        if (cardLock == CardLock::none) {
            text->SetText(QARNLocalizator::Text(109));
        } else {
            QARNLocalizator* loc = QARNLocalizator::Locate();
            text->SetText(CardText(cardLock, loc ? loc->currLanguage : QARNLanguage::English));
        }
    }
    // Without a door the monitor never becomes opened, yet the code after this block still runs,
    // including the configured calls.
    if (door && !opened) {
        if (immidiatly || cardLock == CardLock::none) {
            OpenNow();
        } else if (!opening_) {
            GameObject& go = gameObject();
            if (GameObject* model = go.childCount() > 0 ? go.GetChild(0) : nullptr) {
                // CardName cannot be null here, because a lock of "none" took the branch above.
                if (GameObject* card = model->FindChild(std::string("CARDS/") + CardName(cardLock)))
                    card->SetActive(true);
                if (auto* anim = model->GetComponent<Animation>()) anim->Play();
            }
            if (GameObject* wait = Screen("WaitText")) wait->SetActive(true);
            // Set before the coroutine starts, so presses during the wait are turned away by
            // ButtonOpen and Update.
            opening_ = true;
            StartCoroutine(OpenDoorAfterInsertCard());
        }
    }
    // The minimap's copy of the door is found by the door's identifier, used here as a child name.
    if (!targetDoorIdent.empty())
        if (GameObject* map = GameObject::Find("/_MINI_MAP"))
            if (GameObject* copy = map->FindChild(targetDoorIdent))
                if (auto* anim = copy->GetComponent<Animation>()) anim->Play();
    // These calls run at once, not after the card wait, and they run again when a save restores an
    // opened monitor.
    openEvent.Run(this);
}

Task InteractMonitorNew::OpenDoorAfterInsertCard() {
    co_await WaitForSeconds(1);
    if (GameObject* wait = Screen("WaitText")) wait->SetActive(false);
    OpenNow();
}

// May be reached twice: if a restore opens the door during the card wait, the waiting coroutine
// arrives later and leaves at the opened check.
void InteractMonitorNew::OpenNow() {
    // Cleared ahead of the early return, so no path through here leaves the monitor stuck in its
    // waiting state.
    opening_ = false;
    if (opened) return;
    if (GameObject* d = door.get()) {
        if (auto* doorComponent = d->GetComponent<OpenCloseDoor>())
            doorComponent->OpenDoor();
        else
            Log::Warn("[InteractMonitorNew] {}: the door {} cannot open", gameObject().Path(), d->Path());
    }
    // Set even when the door is null by now or has no OpenCloseDoor component, so the screen turns
    // to its open look regardless.
    opened = true;
    if (GameObject* icon = Screen("DoorIcon")) icon->SetActive(true);
    auto colour = [this](const char* path, const Color& c) {
        if (GameObject* g = Screen(path))
            if (auto* image = g->GetComponent<Image>()) image->color = c;
    };
    colour("Background", backOpenColor);
    colour("switcher/close", {1, 1, 1, 0.7f});
    colour("switcher/open", openColor);
    // An opened screen takes no more pointer input; EnabledCanvas respects this by leaving the
    // raycaster off.
    Switch<GraphicRaycaster>(canvas.get(), false);
}

// Neither flag changes, so the player can fetch the card and press again.
void InteractMonitorNew::NeedCardProcess() {
    if (GameObject* c = canvas.get())
        if (auto* anim = c->GetComponent<Animation>()) anim->Play("MonitorUI_RedBlink");
    if (GameObject* icon = Screen("CardIcon"))
        if (auto* anim = icon->GetComponent<Animation>()) anim->Play();
    needCardEvent.Run(this);
}

void InteractMonitorNew::EnabledCanvas() {
    GameObject* c = canvas.get();
    // The raycaster returns only while there is something left to press; the other two parts come
    // back on an opened screen too.
    if (!opened) Switch<GraphicRaycaster>(c, true);
    Switch<CanvasGroup>(c, true);
    Switch<CanvasScaler>(c, true);
}

void InteractMonitorNew::DisableCanvas() {
    GameObject* c = canvas.get();
    Switch<GraphicRaycaster>(c, false);
    Switch<CanvasGroup>(c, false);
    Switch<CanvasScaler>(c, false);
}

ASH_REGISTER(InteractMonitorNew, Component) {
    t.Field("cardLock", &InteractMonitorNew::cardLock);
    t.Field("targetDoorIdent", &InteractMonitorNew::targetDoorIdent);
    t.Field("disableCollider", &InteractMonitorNew::disableCollider);
    t.Field("isAdsMonitor", &InteractMonitorNew::isAdsMonitor);
    t.Field("canvas", &InteractMonitorNew::canvas);
    t.Field("cardIcon", &InteractMonitorNew::cardIcon);
    t.Field("openColor", &InteractMonitorNew::openColor);
    t.Field("backOpenColor", &InteractMonitorNew::backOpenColor);
    t.Field("openEvent", &InteractMonitorNew::openEvent);
    t.Field("needCardEvent", &InteractMonitorNew::needCardEvent);
    t.Field("door", &InteractMonitorNew::door, kRuntime);
    t.Field("opened", &InteractMonitorNew::opened, kRuntime);
    t.Method("ButtonOpen", &InteractMonitorNew::ButtonOpen);
    t.Method("OpenProcess", &InteractMonitorNew::OpenProcess);
    t.Method("NeedCardProcess", &InteractMonitorNew::NeedCardProcess);
    t.Method("EnabledCanvas", &InteractMonitorNew::EnabledCanvas);
    t.Method("DisableCanvas", &InteractMonitorNew::DisableCanvas);
    t.Method("Refresh", &InteractMonitorNew::Refresh);
    // "InteractObject": first of the element; the chest follows at 200.
    t.Use(save::Record<bool>(
        "InteractObject", 100,
        [](save::RecordWriter& w, const InteractMonitorNew& m) { w.Bool("MonitorOpened", m.opened); },
        [](save::RecordReader& r, const InteractMonitorNew&, bool& opened) {
            r.Bool("MonitorOpened", opened);
        },
        [](InteractMonitorNew& m, const bool& opened) {
            // Opening is replayed and not just flagged, so the door, texts and colours follow. A
            // saved false changes nothing: it does not close a monitor that is already open.
            if (opened) m.OpenProcess(true);
        }));
    // Level files: the door's identifier (absent: none), the card (required) and the ad flag.
    t.Use(level::Record(
        2,
        [](const InteractMonitorNew& m, level::Attributes& a) {
            a.SetText("targetDoorIdent", m.targetDoorIdent);
            a.SetInt("key", static_cast<int>(m.cardLock));
            a.SetBool("ADS", m.isAdsMonitor);
        },
        [](InteractMonitorNew& m, const level::Attributes& a, std::string& err) {
            int key = 0;
            if (!a.ReadInt("key", key, err)) return false;
            // Checked before the cast, so cardLock only receives values from 0 to 3, and a bad key
            // returns before the monitor is changed.
            if (key < 0 || key > 3) {
                err = "\"key\" " + std::to_string(key) + " names no card (0 to 3)";
                return false;
            }
            m.targetDoorIdent = a.Text("targetDoorIdent");
            m.cardLock = static_cast<CardLock>(key);
            return a.ReadOptionalBool("ADS", m.isAdsMonitor, err);
        }));
}

}  // namespace ash
