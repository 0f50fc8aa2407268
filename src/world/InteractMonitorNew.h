#pragma once
// A wall monitor that opens its door. Pressing the screen's open button within reach opens at once,
// or, when the monitor is locked to a card the player holds, after the card has gone in (1 s); a
// missing card only blinks the screen red. The first child is the monitor's model: it holds the card
// models "CARDS/green|blue|red" and the insertion clip, and distances are measured from it.
#include "platform/core/CallList.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/FieldTraits.h"
#include "localization/QARNLanguage.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <string>

namespace ash {

class Image;

// The card a monitor asks for (shared by both monitors).
enum class CardLock : int32_t { none = 0, green = 1, blue = 2, red = 3 };
ASH_ENUM_NAMES(CardLock, {0, "none"}, {1, "green"}, {2, "blue"}, {3, "red"});

namespace monitor {
// Whether the level holds the card `lock` asks for (always for none).
bool HasCard(CardLock lock);
// The distance from the first child of `go` (or `go` itself) to the player; infinite without one.
float DistanceToPlayer(const GameObject& go, bool fromFirstChild);
}  // namespace monitor

class InteractMonitorNew : public Component {
  public:
    static constexpr const char* kTag = "InteractMonitor";
    static constexpr float kReach = 2.7f;
    static constexpr float kGamepadReach = 2.2f;
    static constexpr int kGamepadButton = 6;

    CardLock cardLock = CardLock::none;
    std::string targetDoorIdent;
    bool disableCollider = true;
    bool isAdsMonitor = false;
    Ref<GameObject> canvas;
    Ref<Image> cardIcon;
    Color openColor{0.2f, 1, 0.3f, 0.7f};
    Color backOpenColor{0.1f, 0.4f, 0.15f, 0.7f};
    CallList openEvent;
    CallList needCardEvent;
    Ref<GameObject> door;
    bool opened = false;

    void Start() override;
    void Update() override;

    void ButtonOpen();
    void OpenProcess(bool immidiatly);
    void NeedCardProcess();
    void EnabledCanvas();
    void DisableCanvas();
    void Refresh();

    // The card insertion is under way; presses are ignored until the door has opened.
    bool opening() const { return opening_; }
    // The screen text of an opening with a card in `language`: Russian, Korean, or English for the rest.
    static std::string CardText(CardLock lock, QARNLanguage language);

  private:
    void ResolveDoor();
    void OpenNow();
    void ColourCardIcon();
    GameObject* Screen(const char* path) const;
    Task OpenDoorAfterInsertCard();

    bool opening_ = false;
};

}  // namespace ash
