/*
 * Runs the hub screen between levels: the level board, the status panel, the bonus rewards, the
 * rating prompt and the way to the next level or the menu. Hub::Start takes the Provider's game
 * record, draws everything from it and schedules a save. The reward handlers then change that
 * record and redraw the parts that show it, each behind a guard against paying twice. Scene
 * changes first check that the target exists, so a failed one leaves the player in the hub. Timed
 * steps such as saving and notices run as coroutines, and the registrations at the end make fields
 * and handlers reachable by name.
 */
#include "progression/Hub.h"
#include "world/Display.h"

#include "flow/Vibration.h"
#include "platform/audio/Audio.h"
#include "platform/content/Content.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/device/Analytics.h"
#include "platform/device/Services.h"
#include "platform/device/Browser.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "progression/AchievementNotices.h"
#include "progression/Achievements.h"
#include "progression/WindowText.h"
#include "localization/QARNLocalizator.h"
#include "state/Provider.h"
#include "state/StateHooks.h"
#include "platform/core/FieldTraitsJson.h"

#include <algorithm>
#include <cmath>

namespace ash {

namespace {

// Paid by each of the two credit bonuses, 100 in total. ShowBonusCredit writes "+50$" and "+100$"
// as fixed texts, so they have to change together with this value.
constexpr int32_t kCreditBonus = 50;
constexpr int32_t kRateReward = 150;

// Accepts a null object or one without a Text, so the result of FindChild can be passed straight
// in.
void SetText(GameObject* go, const std::string& value) {
    if (Text* t = go ? go->GetComponent<Text>() : nullptr) t->SetText(value);
}

// The picture of an item template: its "Item" component's icon, when the template has one.
Sprite ItemIcon(const std::string& templateName) {
    // Looks through the registered type of each component instead of naming a class: the first one
    // with an "itemIcon" field wins, and the field's text form becomes the sprite. No template, or
    // none with that field, gives an empty sprite.
    const GameObject* t = templateName.empty() ? nullptr : Content::Template(templateName);
    if (!t) return {};
    for (const auto& c : t->components()) {
        const TypeInfo* info = Registry::Get().Find(typeid(*c));
        const FieldInfo* f = info ? info->FindField("itemIcon") : nullptr;
        if (f && f->toString) return Sprite{f->toString(*c)};
    }
    return {};
}

}  // namespace

// Level 1 has a scene name of its own, "Level1New"; level 2 gives "Level2" and so on. The number
// isn't checked, so callers pair this with SceneShipped.
std::string CampaignSceneName(int32_t level) {
    return level == 1 ? std::string("Level1New") : "Level" + std::to_string(level);
}

// Both conditions are needed: a scene may be listed in the build order without its file, or the
// file may lie there unlisted. Index 0 is valid, hence the comparison with >= 0.
bool SceneShipped(const std::string& scene) {
    return SceneManager::GetBuildIndexByName(scene) >= 0 &&
           files::Exists(Content::AssetPath("scenes/" + scene + ".json"));
}

// True means that the change was handed on, not that the new scene is loaded. The tip pause has an
// effect just when a loading screen exists; the direct load ignores it.
bool LoadSceneThroughScreen(const std::string& scene, bool withTipPause) {
    if (!SceneShipped(scene)) {
        Log::Error("[Scene] cannot go to '{}': the game has no such scene", scene);
        return false;
    }
    if (SceneLoadScreen* screen = FindObjectOfType<SceneLoadScreen>())
        screen->StartLoading(scene, withTipPause);
    else
        SceneManager::LoadScene(scene);
    return true;
}

// Walking into the terminal and clicking it both end in Use, so whatever is wired to onUse runs
// the same way for both.
void HubTerminal::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag == "Player") Use();
}

void HubTerminal::OnMouseDown() {
    Use();
}

void HubTerminal::Use() {
    onUse.Run(this);
}

// --- the hub ---

GameObject* Hub::Find(const std::string& path) const {
    return gameObject().FindChild(path);
}

// For parts the hub is expected to have: a missing one is logged. Optional parts go through Find
// and a null test instead.
void Hub::Show(const std::string& path, bool shown) const {
    if (GameObject* go = Find(path))
        go->SetActive(shown);
    else
        Log::Warn("[Hub] the hub has no \"{}\"", path);
}

// The notice connection and the captions come before the test for a game record, so they work
// without one. Everything after that test reads the record.
void Hub::Start() {
    provider_ = Provider::Instance();
    // The callback captures this, so the connection is held in a member and must not outlive the
    // hub.
    noticeConnection_ = AchievementNotices::Unblocked().Connect(
        [this](const Achievement& a) { ShowUnblockedAchievementNotification(a); });
    SetLabelAt(Find("HubScreen"), "ButtonNextLevel/Text", QARNLocalizator::Text(363));
    SetLabelAt(Find("HubScreen"), "ButtonMenu/Text", QARNLocalizator::Text(250));
    SetLabelAt(Find("Menu/BonusContainer"), "Title", QARNLocalizator::Text(364));
    if (!provider_) return;
    provider_->gameType = Provider::GameType::Hub;
    ShowBoard(provider_->nextLevel);
    UpdateStatusPanel();
    ShowBonusCredit(provider_->GetBonusCreditInHub);
    // The save itself happens 0.3 seconds later, so it also takes in what changes in the record
    // until then.
    SavePROCESS(0);
    // The stored answer is 0 when the player was never asked, 1 after "later" and 2 after rating
    // or refusing. The panel comes back for 0 and 1.
    if (GameObject* rate = RateUsPanel.get()) rate->SetActive(Prefs::GetInt("RateTheGame", 0) <= 1);
    // nextLevel is the level to play next, so a value above 4 means that level 4 is done. This
    // runs on each arrival: with nextLevel 5 the first two entries are raised again. That changes
    // nothing once they are complete, but an entry with a target above 1 would count visits.
    if (Achievements* a = Achievements::InstanceOrNull()) {
        if (provider_->nextLevel > 1) a->AddAchievementProgress("FirstSteps", 1);
        if (provider_->nextLevel > 4) a->AddAchievementProgress("FarGone", 1);
        if (provider_->nextLevel > 10) a->AddAchievementProgress("FinishLine", 1);
    }
}

// Child i of the board stands for level i + 1, so the order of the icons matters. With nextLevel 4
// and ten icons, finished is 3: icons 0 to 2 are marked done and icon 3 pulses. A nextLevel of 0
// gives 0 finished levels, and 14 is held at 10.
void Hub::ShowBoard(int32_t nextLevel) {
    GameObject* icons = Find("Menu/LevelsIcons");
    if (!icons) {
        Log::Error("[Hub] the hub has no level board \"Menu/LevelsIcons\"");
        return;
    }
    const int32_t count = static_cast<int32_t>(icons->childCount());
    // A save from a longer campaign, or a broken one, must not reach past the board.
    const int32_t finished = std::clamp(nextLevel - 1, 0, count);
    for (int32_t i = 0; i < count; ++i) {
        GameObject* icon = icons->GetChild(static_cast<size_t>(i));
        const bool done = i < finished;
        if (GameObject* c = icon->FindChild("Complete")) c->SetActive(done);
        GameObject* text = icon->FindChild("Text");
        GameObject* image = icon->FindChild("Image");
        // Finished levels get a green number and a grey picture. An unfinished level whose scene
        // exists matches neither branch and keeps its authored colours.
        if (done) {
            if (Text* t = text ? text->GetComponent<Text>() : nullptr) t->SetColor({0, 1, 0, 1});
            if (Image* im = image ? image->GetComponent<Image>() : nullptr)
                im->SetColor({0.5f, 0.5f, 0.5f, 1});
        } else if (!SceneShipped(CampaignSceneName(i + 1))) {
            // Levels this build does not have yet stay on the board, dimmed, so the campaign's length shows.
            if (Text* t = text ? text->GetComponent<Text>() : nullptr) t->SetColor({0.55f, 0.58f, 0.62f, 1});
            if (Image* im = image ? image->GetComponent<Image>() : nullptr)
                im->SetColor({0.12f, 0.16f, 0.21f, 1});
        }
        // Uses nextLevel as it is, without the clamp, so no icon pulses once the campaign is past
        // the end of the board.
        if (PingPongColor* pulse = image ? image->GetComponent<PingPongColor>() : nullptr)
            pulse->SetEnabled(i == nextLevel - 1);
    }
}

// Three states follow from the count. At 0 the first button is offered; at 1 the credit label
// shows "+50$" and the second button appears; at 2 the label shows "+100$" and both buttons are
// gone.
void Hub::ShowBonusCredit(int32_t taken) {
    Show("Menu/BonusContainer/Credit", taken >= 1);
    if (GameObject* first = rewardCreditButton.get()) first->SetActive(taken <= 0);
    Show("Menu/BonusContainer/ButtonBONUS_Credit2", taken == 1);
    SetText(Find("Menu/BonusContainer/Credit/Count"), taken >= 2 ? "+100$" : "+50$");
}

// Redraws the whole panel from the record, so it has to be called after each change of credit.
// Health and armour drop their fraction, 79.9 showing as 79, while energy is shown in tenths, an
// mp of 85 as 8.5.
void Hub::UpdateStatusPanel() {
    GameObject* panel = statusPanel.get();
    Provider* p = provider_;
    if (!panel || !p) return;
    auto set = [panel](const char* path, const std::string& v) { SetText(panel->FindChild(path), v); };
    set("HealthSegment/Count", std::to_string(static_cast<int64_t>(p->hp)));
    set("ArmorSegment/Count", std::to_string(static_cast<int64_t>(p->armor)));
    set("EnergySegment/Count", NumberFormat::Format(p->mp / 10.f));
    set("CreditSegment/Count", std::to_string(p->credit));
    set("ZSegment/Count", std::to_string(p->ZPoint));
    // Ties an ammo row in the status panel to the weapon's panel in weaponContent and to its
    // fields in the record. A null owned marks the pistol, which the player always has.
    struct Row {
        const char* row;
        const char* panel;
        bool Provider::*owned;
        int32_t Provider::*curr;
        int32_t Provider::*bag;
    };
    const Row rows[] = {
        {"PistolAmmo", "Pistol", nullptr, &Provider::gunCurrAmmo, &Provider::gunBagAmmo},
        {"ShotgunAmmo", "Shotgun", &Provider::shotgun, &Provider::shotgunCurrAmmo, &Provider::shotgunBagAmmo},
        {"AutomatAmmo", "Automat", &Provider::automat, &Provider::automatCurrAmmo, &Provider::automatBagAmmo},
        {"PlasmerAmmo", "Plasmer", &Provider::plasmer, &Provider::plasmerCurrAmmo, &Provider::plasmerBagAmmo},
        {"QuasarAmmo", "Quasar", &Provider::quasar, &Provider::quasarCurrAmmo, &Provider::quasarBagAmmo},
    };
    for (const Row& r : rows) {
        GameObject* row = panel->FindChild(r.row);
        if (!row) continue;
        SetText(row->FindChild("Count"), std::to_string(p->*r.curr));
        SetText(row->FindChild("Bag"), std::to_string(p->*r.bag));
        // Hiding the weapon's panel does more than tidy the screen: CalculateReward draws from the
        // panels that are still active, so this keeps items for weapons the player lacks out of
        // the draw. Rows and panels are just switched off here, not on again.
        if (r.owned && !(p->*r.owned)) {
            row->SetActive(false);
            if (GameObject* content = weaponContent.get())
                if (GameObject* w = content->FindChild(r.panel)) w->SetActive(false);
        }
    }
}

// Returns at once; the record is written later by the coroutine, so callers must not count on the
// save being done.
void Hub::SavePROCESS(int32_t slot) {
    StartCoroutine(SaveRoutine(slot));
}

Task Hub::SaveRoutine(int32_t slot) {
    co_await WaitForSeconds(0.3f);
    // Fetched again after the wait instead of using provider_, because the record may have been
    // given up in the meantime.
    if (Provider* p = Provider::Instance()) p->SaveGame(slot);
    Show("Menu/CheckpointNotification", true);
    // Measured in real time, so the notification also goes away while game time stands still.
    co_await WaitForSecondsRealtime(2.5f);
    Show("Menu/CheckpointNotification", false);
}

void Hub::PlayStart() {
    if (AudioSource* s = audioSource.get(); s && startSound) s->PlayOneShot(startSound);
}

void Hub::ButtonNextLevel() {
    Provider* p = provider_ ? provider_ : Provider::Instance();
    if (!p) return;
    flow::VibrateShortly();
    // With maxLevelInGame at 10, a nextLevel of 11 means that the campaign is finished, and the
    // player gets the notice instead of a load.
    if (p->nextLevel > maxLevelInGame) {
        Show("Menu/NOT_LEVEL", true);
        return;
    }
    // The allowances belong to the level that starts; a level that cannot load keeps the hub as it was.
    const std::string scene = CampaignSceneName(p->nextLevel);
    if (!SceneShipped(scene)) {
        // The player is told, as past the campaign's end, instead of a button that does nothing.
        Log::Info("[Hub] the next level '{}' is not in this build; staying in the hub", scene);
        Show("Menu/NOT_LEVEL", true);
        return;
    }
    p->ResetLevelAllowances();
    LoadSceneThroughScreen(scene, true);
    PlayStart();
}

void Hub::ButtonInMenu() {
    flow::VibrateShortly();
    // Without a menu to go to, the record stays: the hub must not be left without its game.
    if (!SceneShipped("MainMenu")) {
        Log::Error("[Hub] cannot go to 'MainMenu': the game has no such scene");
        return;
    }
    Provider::DestroyRecord();
    LoadSceneThroughScreen("MainMenu", false);
    PlayStart();
}

// The button's handler adds the vibration to the actual step. Both are registered, so the bonus
// can also be given without it.
void Hub::ClickRewardCreditButton() {
    AddRewardCredit();
    flow::VibrateShortly();
}

// First half of the bonus, allowed while the count is 0. It moves the count to 1, which in turn
// opens the second half.
void Hub::AddRewardCredit() {
    Provider* p = provider_;
    // The saved count says what was taken: a repeated tap or a reloaded hub pays nothing more.
    if (!p || p->GetBonusCreditInHub != 0) return;
    p->credit += kCreditBonus;
    p->GetBonusCreditInHub = 1;
    UpdateStatusPanel();
    ShowBonusCredit(1);
}

void Hub::ClickRewardCreditButtonSecond() {
    AddRewardCreditSecond();
    flow::VibrateShortly();
}

// Pays just when the count is exactly 1, so the second bonus can't be taken before the first, nor
// twice. After it the count is 2 and neither method pays again.
void Hub::AddRewardCreditSecond() {
    Provider* p = provider_;
    if (!p || p->GetBonusCreditInHub != 1) return;
    p->credit += kCreditBonus;
    p->GetBonusCreditInHub = 2;
    UpdateStatusPanel();
    ShowBonusCredit(2);
}

void Hub::ButtonReward() {
    CalculateReward();
    flow::VibrateShortly();
}

// Draws one bonus item and stores its template name in the record; the item itself isn't handed
// out here. The reward button doubles as the marker: once it is hidden, further calls return
// early.
void Hub::CalculateReward() {
    Provider* p = provider_;
    if (!p) return;
    if (GameObject* b = rewardButton.get(); b && !b->activeSelf()) return;  // taken already
    std::string chosen;
    // Collects the active weapon panels that carry a RewardItem. This relies on UpdateStatusPanel
    // having hidden the panels of weapons that aren't owned.
    std::vector<RewardItem*> owned;
    if (GameObject* content = weaponContent.get())
        for (size_t i = 0; i < content->childCount(); ++i)
            if (GameObject* w = content->GetChild(i); w->activeSelf())
                if (auto* r = w->GetComponent<RewardItem>()) owned.push_back(r);
    // The upper bound is exclusive, so this is a toss between 0 and 1. A 1 picks among the owned
    // weapons' items; a 0, or no owned weapon, falls to the status rewards. With three weapon
    // panels and an even draw, each has a chance of one in six.
    if (Random::Range(0, 2) == 1 && !owned.empty()) {
        chosen = owned[static_cast<size_t>(Random::Range(0, static_cast<int>(owned.size())))]->rewardItem;
    } else if (!statusReward.empty()) {
        // The order of statusReward matters: its third entry enters the draw just when the player
        // has the energy shot, and entries after the third aren't drawn. The minimum keeps a
        // shorter list within its bounds.
        const int choices = std::min<int>(p->energyShot ? 3 : 2, static_cast<int>(statusReward.size()));
        chosen = statusReward[static_cast<size_t>(Random::Range(0, choices))];
    }
    // Returns before the button is hidden, so a failed draw doesn't use up the reward.
    if (chosen.empty()) {
        Log::Error("[Hub] there is no bonus item to give: the weapon panels and status rewards are empty");
        return;
    }
    p->pendingRewardItem = chosen;
    if (GameObject* icon = Find("Menu/BonusContainer/Item/Icon"))
        if (Image* img = icon->GetComponent<Image>()) img->SetSprite(ItemIcon(chosen));
    Show("Menu/BonusContainer/Item", true);
    HideRewardButton();
    Analytics::Report("Hub_Get_Reward", {{"reward", "item"}});
}

void Hub::HideRewardButton() {
    if (GameObject* b = rewardButton.get()) b->SetActive(false);
}

// Selects the stars without sending anything; Rate does that. An estimate of 4 lights the first
// child of stars 0 to 3 and puts out the rest. The rate button becomes usable here, so a choice
// comes before rating.
void Hub::SetRating(int32_t estimate) {
    _starsCount = std::clamp(estimate, 0, 5);
    if (GameObject* stars = starsContent.get())
        for (size_t i = 0; i < stars->childCount(); ++i)
            if (GameObject* lit = stars->GetChild(i)->GetChild(0))
                lit->SetActive(static_cast<int32_t>(i) < _starsCount);
    if (GameObject* b = rateButton.get())
        if (auto* s = b->GetComponent<Selectable>()) s->SetInteractable(true);
    flow::VibrateShortly();
}

void Hub::Rate() {
    // Four or five stars open the store page; a lower rating is just reported to analytics. Both
    // lead to the same reward.
    if (_starsCount > 3) OpenPage(storePage);
    if (GameObject* w = RateUsWindow.get()) w->SetActive(false);
    if (GameObject* panel = RateUsPanel.get())
        if (GameObject* waiting = panel->FindChild("Waiting")) waiting->SetActive(true);
    // Stored at once, so the panel stays away on the next visit even if the reward isn't
    // collected.
    Prefs::SetInt("RateTheGame", 2);
    Analytics::Report("Rate_Game", {{"Stars", std::to_string(_starsCount)}});
    StartCoroutine(RateRoutine());
    flow::VibrateShortly();
}

// Swaps the waiting sign for the reward window after 3.5 seconds of real time, which game time
// standing still doesn't hold up.
Task Hub::RateRoutine() {
    co_await WaitForSecondsRealtime(3.5f);
    if (GameObject* panel = RateUsPanel.get())
        if (GameObject* waiting = panel->FindChild("Waiting")) waiting->SetActive(false);
    if (GameObject* reward = RateUsReward.get()) reward->SetActive(true);
}

void Hub::GetRateGameReward() {
    Provider* p = provider_;
    // Once per rating, however fast the button is pressed twice.
    if (!p || _rateRewardTaken) return;
    // The reward can be collected just while its window is visible, so a call before RateRoutine
    // has shown it pays nothing. If no window is assigned, this test is passed over.
    if (GameObject* reward = RateUsReward.get(); reward && !reward->activeInHierarchy()) return;
    _rateRewardTaken = true;
    p->credit += kRateReward;
    UpdateStatusPanel();
    if (GameObject* panel = RateUsPanel.get()) panel->SetActive(false);
    // Saves to slot 0 again, so the 150 credits don't wait for a later save.
    SavePROCESS(0);
    flow::VibrateShortly();
}

// Stores 1, which Start still accepts, so the panel returns with the next visit to the hub.
void Hub::RateLater() {
    if (GameObject* panel = RateUsPanel.get()) panel->SetActive(false);
    Prefs::SetInt("RateTheGame", 1);
    flow::VibrateShortly();
}

// Stores the same 2 as a real rating, which stops the prompt for good. Analytics tells the two
// apart by the star count "0".
void Hub::NeverRate() {
    if (GameObject* panel = RateUsPanel.get()) panel->SetActive(false);
    Prefs::SetInt("RateTheGame", 2);
    Analytics::Report("Rate_Game", {{"Stars", "0"}});
    flow::VibrateShortly();
}

// Each completion gets a notice of its own with its own timer, so several can stand in the
// container together. Without a container or a template the announcement is skipped.
void Hub::ShowUnblockedAchievementNotification(const Achievement& a) {
    GameObject* container = achievementNotificationContainer.get();
    if (!container || unblockedAchievementNotificationFab.empty()) return;
    GameObject* notice = Content::Instantiate(unblockedAchievementNotificationFab, container);
    if (!notice) return;
    if (GameObject* icon = notice->FindChild("Info/IconBack/IconMask/Icon"))
        if (Image* img = icon->GetComponent<Image>()) img->SetSprite(a.icon);
    SetText(notice->FindChild("Info/Name"), a.GetName());
    StartCoroutine(NoticeLife(notice));
}

Task Hub::NoticeLife(GameObject* notice) {
    // The notice may be destroyed by something else during the four seconds. The Ref then gives
    // null, where the plain pointer would point at a freed object.
    Ref<GameObject> held = notice;
    co_await WaitForSecondsRealtime(4);
    if (GameObject* n = held.get()) Destroy(n);
}

// Shared by the store and social buttons. An address left empty in the data is logged, and without
// platform services the call does nothing.
void Hub::OpenPage(const std::string& address) {
    if (address.empty()) {
        Log::Warn("[Hub] no address is set for this page");
        return;
    }
    if (Services* s = Services::Current()) s->browser().Open(address);
}

void Hub::ButtonPlayMarket() {
    OpenPage(storePage);
    flow::VibrateShortly();
}

void Hub::ButtonFacebook() {
    // Reported before the page is opened, so the press is counted even when no address is set.
    Analytics::Report("SocialButtonFromHUB", {{"TargetSocial", "Facebook"}});
    OpenPage(facebookPage);
    flow::VibrateShortly();
}

void Hub::ButtonVK() {
    Analytics::Report("SocialButtonFromHUB", {{"TargetSocial", "Vkontakte"}});
    OpenPage(vkPage);
    flow::VibrateShortly();
}

// The names given in these registrations are what data and by-name lookups use, as ItemIcon does
// with "itemIcon". Renaming a C++ member is harmless, but changing the string breaks what refers
// to it.
ASH_REGISTER(RewardItem, Component) {
    t.Field("rewardItem", &RewardItem::rewardItem);
}

ASH_REGISTER(HubTerminal, Component) {
    t.Field("onUse", &HubTerminal::onUse);
    t.Method("Use", &HubTerminal::Use);
}

ASH_REGISTER(Hub, Component) {
    t.Field("statusPanel", &Hub::statusPanel);
    t.Field("weaponContent", &Hub::weaponContent);
    t.Field("rewardCreditButton", &Hub::rewardCreditButton);
    t.Field("rewardButton", &Hub::rewardButton);
    t.Field("RateUsPanel", &Hub::RateUsPanel);
    t.Field("RateUsWindow", &Hub::RateUsWindow);
    t.Field("RateUsReward", &Hub::RateUsReward);
    t.Field("starsContent", &Hub::starsContent);
    t.Field("rateButton", &Hub::rateButton);
    t.Field("startSound", &Hub::startSound);
    t.Field("audioSource", &Hub::audioSource);
    t.Field("maxLevelInGame", &Hub::maxLevelInGame);
    t.Field("achievementNotificationContainer", &Hub::achievementNotificationContainer);
    t.Field("unblockedAchievementNotificationFab", &Hub::unblockedAchievementNotificationFab);
    t.Field("statusReward", &Hub::statusReward);
    t.Field("storePage", &Hub::storePage);
    t.Field("facebookPage", &Hub::facebookPage);
    t.Field("vkPage", &Hub::vkPage);
    // These two hold the state of the current visit, and kRuntime sets them apart from the
    // authored fields above.
    t.Field("_starsCount", &Hub::_starsCount, kRuntime);
    t.Field("_rateRewardTaken", &Hub::_rateRewardTaken, kRuntime);
    // Handlers listed here can be wired to buttons and events by name. A new button handler needs
    // its own entry, or it can't be found that way.
    t.Method("UpdateStatusPanel", &Hub::UpdateStatusPanel);
    t.Method("ButtonNextLevel", &Hub::ButtonNextLevel);
    t.Method("ButtonInMenu", &Hub::ButtonInMenu);
    t.Method("ClickRewardCreditButton", &Hub::ClickRewardCreditButton);
    t.Method("AddRewardCredit", &Hub::AddRewardCredit);
    t.Method("ClickRewardCreditButtonSecond", &Hub::ClickRewardCreditButtonSecond);
    t.Method("AddRewardCreditSecond", &Hub::AddRewardCreditSecond);
    t.Method("ButtonReward", &Hub::ButtonReward);
    t.Method("CalculateReward", &Hub::CalculateReward);
    t.Method("HideRewardButton", &Hub::HideRewardButton);
    t.Method("SetRating", &Hub::SetRating);
    t.Method("Rate", &Hub::Rate);
    t.Method("RateLater", &Hub::RateLater);
    t.Method("NeverRate", &Hub::NeverRate);
    t.Method("GetRateGameReward", &Hub::GetRateGameReward);
    t.Method("ButtonPlayMarket", &Hub::ButtonPlayMarket);
    t.Method("ButtonFacebook", &Hub::ButtonFacebook);
    t.Method("ButtonVK", &Hub::ButtonVK);
    t.Method("SavePROCESS", &Hub::SavePROCESS);
}

}  // namespace ash
