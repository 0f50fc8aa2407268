#pragma once
// The hub between campaign levels: shows the campaign board and the player's status, saves into the
// checkpoint slot on entry, offers the bonus credits, a bonus item for the next level and the rating
// prompt, and starts the next level. All progress lives in the game state.
#include "platform/audio/AudioClip.h"
#include "platform/core/CallList.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Math.h"
#include "platform/core/Signal.h"
#include "platform/core/SingleInstance.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ash {

struct Achievement;
class AudioSource;
class Provider;

// The scene is in the build list and its file is there.
bool SceneShipped(const std::string& scene);
// Loads `scene` through the running scene's loading screen (or directly without one). A scene that
// is not shipped is refused with a log line and nothing changes.
bool LoadSceneThroughScreen(const std::string& scene, bool withTipPause);
// "Level1New" for the first campaign level, "Level<n>" after it.
std::string CampaignSceneName(int32_t level);

// The item a hub weapon panel hands out as the bonus item (an item template name).
class RewardItem : public Component {
  public:
    std::string rewardItem;
};

// A hub terminal: walking into its area or tapping it runs its calls (opens a window).
class HubTerminal : public Component {
  public:
    CallList onUse;
    void OnTriggerEnter(Collider& other) override;
    void OnMouseDown() override;
    void Use();
};

class Hub : public SingleInstance<Hub> {
  public:
    static constexpr const char* kTypeName = "Hub";

    Ref<GameObject> statusPanel;
    Ref<GameObject> weaponContent;
    Ref<GameObject> rewardCreditButton;
    Ref<GameObject> rewardButton;
    Ref<GameObject> RateUsPanel, RateUsWindow, RateUsReward, starsContent, rateButton;
    AudioClipRef startSound;
    Ref<AudioSource> audioSource;
    int32_t maxLevelInGame = 12;
    Ref<GameObject> achievementNotificationContainer;
    std::string unblockedAchievementNotificationFab;
    std::vector<std::string> statusReward;
    // Outside pages, set in the hub scene.
    std::string storePage, facebookPage, vkPage;
    int32_t _starsCount = 0;
    bool _rateRewardTaken = false;

    void Start() override;

    void UpdateStatusPanel();
    void ButtonNextLevel();
    void ButtonInMenu();
    void ClickRewardCreditButton();
    void AddRewardCredit();
    void ClickRewardCreditButtonSecond();
    void AddRewardCreditSecond();
    void ButtonReward();
    void CalculateReward();
    void HideRewardButton();
    void SetRating(int32_t estimate);
    void Rate();
    void RateLater();
    void NeverRate();
    void GetRateGameReward();
    void ShowUnblockedAchievementNotification(const Achievement& a);
    void ButtonPlayMarket();
    void ButtonFacebook();
    void ButtonVK();
    void SavePROCESS(int32_t slot);

  private:
    GameObject* Find(const std::string& path) const;
    void Show(const std::string& path, bool shown) const;
    void ShowBoard(int32_t nextLevel);
    // The bonus container as the saved count of taken credit bonuses leaves it.
    void ShowBonusCredit(int32_t taken);
    void PlayStart();
    void OpenPage(const std::string& address);
    Task SaveRoutine(int32_t slot);
    Task RateRoutine();
    Task NoticeLife(GameObject* notice);
    Provider* provider_ = nullptr;
    Connection noticeConnection_;
};

}  // namespace ash
