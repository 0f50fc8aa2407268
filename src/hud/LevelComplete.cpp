// The end of a level: the win panel's tallies and bonuses, its Continue, and the commit of a campaign
// level into the game state before the hub.
#include "flow/LevelEngine.h"
#include "flow/ScenarioHook.h"
#include "hud/LevelComplete.h"
#include "hud/UI.h"
#include "localization/LanguageEngine.h"
#include "localization/QARNLocalizator.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/device/Analytics.h"
#include "platform/ui/Graphic.h"
#include "player/PSI.h"
#include "player/Player.h"
#include "player/PlayerBlocks.h"
#include "progression/Achievements.h"
#include "progression/Hub.h"
#include "progression/WindowText.h"
#include "state/Provider.h"

#include <cmath>

namespace ash {

namespace {

// A missing text object costs one warning and its own line only; the rest of the panel is still
// filled in.
void SetText(GameObject& root, const std::string& path, const std::string& value) {
    if (!SetTextAt(&root, path, value)) Log::Warn("[UI] the win panel has no text '{}'", path);
}

}  // namespace

// Fills the win panel from the level's counters, grants the bonus once, then shows the panel.
// Without a Provider the mode is empty and the difficulty reads as easy, so the panel still works
// but no campaign report is sent.
void UI::LevelComplete() {
    GameObject* panel = gameObject().FindChild("WinPanel");
    LevelEngine* level = LevelEngine::Instance();
    if (!panel || !level) {
        if (!panel) Log::Error("[UI] there is no \"WinPanel\" to complete the level on");
        return;
    }
    Provider* provider = Provider::InstanceOrNull();
    const std::string mode = provider ? provider->gameMode : std::string();

    // Positional initialisation: the values must follow the field order of LevelTally. Swapping
    // two of the same type, such as kills and maximum, would compile and give wrong bonuses.
    const LevelTally tally{level->levelTime, level->killEnemy, level->maxEnemy,   level->aimShot,
                           level->missShot,  level->getDamage, level->currSecret, level->maxSecret};
    const LevelResult r = EvaluateLevel(tally);

    SetText(*panel, "INFO/time/count", FormatLevelTime(level->levelTime));
    SetText(*panel, "INFO/dificult/count",
            DifficultyName(provider ? provider->gameDifficult : Provider::GameDifficult::easy,
                           CurrentLanguage()));
    SetText(*panel, "INFO/enemy/count",
            std::to_string(level->killEnemy) + "/" + std::to_string(level->maxEnemy));
    SetText(*panel, "INFO/accuracy/count", r.accuracyText);
    SetText(*panel, "INFO/hits/count", NumberFormat::Format(level->getDamage));
    SetText(*panel, "INFO/money/count",
            std::to_string(level->currCredit) + "/" + std::to_string(level->maxCredit));
    SetText(*panel, "INFO/ZCoins/count", std::to_string(level->currZ) + "/" + std::to_string(level->maxZ));
    SetText(*panel, "INFO/secrets/count",
            std::to_string(level->currSecret) + "/" + std::to_string(level->maxSecret));
    SetShownAt(panel, "INFO/enemy/bonus", r.allEnemies);
    SetShownAt(panel, "INFO/accuracy/bonus", r.noMisses);
    SetShownAt(panel, "INFO/hits/bonus", r.noDamage);
    SetShownAt(panel, "INFO/secrets/bonus", r.allSecrets);
    SetShownAt(panel, "Head/Type", mode == "SelectedLevel");
    SetLabelAt(panel, "Head/Title", QARNLocalizator::Text(259));
    SetLabelAt(panel, "INFO/time/label", QARNLocalizator::Text(260));
    SetLabelAt(panel, "INFO/dificult/label", QARNLocalizator::Text(210));
    SetLabelAt(panel, "INFO/enemy/label", QARNLocalizator::Text(365));
    SetLabelAt(panel, "INFO/accuracy/label", QARNLocalizator::Text(262));
    SetLabelAt(panel, "INFO/hits/label", QARNLocalizator::Text(360));
    SetLabelAt(panel, "INFO/money/label", QARNLocalizator::Text(244));
    SetLabelAt(panel, "INFO/ZCoins/label", QARNLocalizator::Text(245));
    SetLabelAt(panel, "INFO/secrets/label", QARNLocalizator::Text(263));
    SetLabelAt(panel, "ButtonContinue/Text", QARNLocalizator::Text(265));

    // A second press of the notice shows the same panel; the bonus belongs to the level, not the press.
    if (!_levelBonusAwarded) {
        // The flag is set before the rewards, and the achievement step and the analytics report
        // sit under it too, so reopening the panel repeats none of them. The credit waits in
        // level->bonusCredit until EndLevel adds it to the campaign record.
        _levelBonusAwarded = true;
        level->bonusCredit += r.bonusCredit;
        if (r.noDamage)
            if (Achievements* a = Achievements::InstanceOrNull()) a->AddAchievementProgress("Careful", 0.2f);
        if (mode == "Campaign")
            Analytics::Report("Level_Complete", {{"level", SceneManager::GetActiveScene().name()}});
    }
    // Shown last, once its texts and bonus marks are set.
    panel->SetActive(true);
}

// Campaign levels end through EndLevel; other types hand over to the completion hook on their
// scenario engine. _levelLeft makes further presses do nothing, and it is set only after a level
// is found, so a press without one doesn't use up the exit.
void UI::WinPanelClickContinue() {
    if (_levelLeft) return;
    LevelEngine* level = LevelEngine::Instance();
    if (!level) return;
    _levelLeft = true;
    if (level->levelType == LevelEngine::LevelType::Campaign) {
        EndLevel();
        return;
    }
    GameObject* engine = level->scenarioEngine.get();
    if (auto* hook = engine ? engine->GetComponent<ScenarioCompleteHook>() : nullptr)
        hook->OnScenarioCompleteEvent();
    else
        Log::Error("[UI] the scenario level has no scenario engine to end it");
}

// Finishes the level according to the game mode. The two single-level modes discard the record and
// go to the main menu; a campaign copies the player's state into the record and goes to the hub.
// Other modes only have the panel hidden. _levelCommitted stops a second call from adding the
// credit or advancing the level again.
void UI::EndLevel() {
    Provider* p = Provider::Instance();
    if (!p || _levelCommitted) return;
    // The loading screen comes next; the panel would cover it.
    if (GameObject* panel = gameObject().FindChild("WinPanel")) panel->SetActive(false);
    if (p->gameMode == "SelectedLevel" || p->gameMode == "SingleScenario") {
        // Without a menu to go to, the record stays: the level must not run on without its game.
        if (!SceneShipped("MainMenu")) {
            Log::Error("[UI] cannot go to 'MainMenu': the game has no such scene");
            return;
        }
        _levelCommitted = true;
        // DestroyRecord ends the record `p` came from, so `p` must not be used past this call.
        Provider::DestroyRecord();
        LoadSceneThroughScreen("MainMenu", false);
        return;
    }
    if (p->gameMode != "Campaign") return;
    _levelCommitted = true;

    // Without a player the record keeps its earlier health, ammunition and weapon values, while
    // credit and level number still advance.
    if (Player* pl = Player::Instance()) {
        p->maxHp = pl->maxHp;
        p->hp = pl->hp;
        p->maxMp = pl->maxMp;
        p->mp = pl->mp;
        p->maxArmor = pl->maxArmor;
        p->armor = pl->armor;
        // With no weapon in hand, the previously saved name stays.
        if (GameObject* w = pl->activeWeapon.get()) p->activeWeapon = w->name;
        // Each block names a weapon and holds member pointers to its fields in the record, so one
        // loop serves them all. p->*b.bag means the record's field that this block's `bag` points
        // to.
        for (const WeaponBlock& b : kWeaponBlocks) {
            Handgun* h = pl->WeaponComponent(b.weapon);
            if (!h) {
                Log::Error("[UI] the player has no firearm \"{}\"; its block keeps the saved values",
                           b.weapon);
                // Only this weapon's block is skipped; the remaining ones are still saved.
                continue;
            }
            p->*b.bag = h->bagAmmo;
            p->*b.max = h->maxAmmo;
            p->*b.clip = h->clipAmmo;
            p->*b.curr = h->currAmmo;
            p->*b.speed = h->rateOfFire;
            p->*b.reload = h->reloadSpeed;
            p->*b.kill = h->totalKill;
            p->*b.shoot = h->totalShoot;
            p->*b.hit = h->totalHit;
            p->*b.miss = h->totalMiss;
        }
        p->shotgun = pl->shotgun;
        p->redShotgun = pl->redShotgun;
        p->automat = pl->automat;
        p->plasmer = pl->plasmer;
        p->quasar = pl->quasar;
    }
    // The psychic values live in their own component, so they are saved even if no player was
    // found, and keep their old values if PSI is absent.
    if (PSI* psi = PSI::InstanceOrNull()) {
        p->energyShot = psi->energyShot;
        p->energyShotDmg = psi->energyShotDamage;
        p->breakMind = psi->breakMind;
        p->breakMindTimer = psi->breakMindTimer;
        p->hellFire = psi->hellfire;
        p->hellFireDmg = psi->hellfireDamage;
    }
    // Everything above and the level number must be in the record before the hub load is
    // requested, because the hub follows on from this state.
    if (LevelEngine* level = LevelEngine::InstanceOrNull()) p->credit += level->bonusCredit;
    p->nextLevel += 1;
    LoadSceneThroughScreen("Hub", true);
}

}  // namespace ash

namespace ash {

// Turns the tallies into bonus flags, an accuracy text and a credit sum. It touches no panel or
// global state, so the same tally gives the same result.
LevelResult EvaluateLevel(const LevelTally& t) {
    LevelResult r;
    // Using >= means a level with no enemies, 0 of 0, earns the bonus, and so does a count above
    // the maximum. Secrets work the same way.
    r.allEnemies = t.killEnemy >= t.maxEnemy;
    r.noMisses = t.missShot == 0;
    r.noDamage = t.getDamage == 0;
    r.allSecrets = t.currSecret >= t.maxSecret;
    if (r.noMisses) {
        r.accuracyText = "100%";
    } else {
        // Accuracy is 100 minus misses per hit in percent, not hits per shot: 4 hits and 2 misses
        // give 50%, 1 hit and 3 misses give -200%. With no hits the miss count itself is the
        // ratio, which avoids dividing by zero, so 2 misses give -100%.
        const double ratio = t.aimShot != 0 ? static_cast<double>(t.missShot) / t.aimShot : t.missShot;
        // The percentage is truncated before subtraction: 1 miss to 3 hits is 33.3, cut to 33, and
        // shows 67%.
        r.accuracyText = std::to_string(100 - static_cast<int64_t>(std::trunc(ratio * 100))) + "%";
    }
    // The bonuses are independent and add up, from 0 to 80 credits. The weights are repeated in
    // the comments on LevelResult's fields, so change both together.
    r.bonusCredit =
        (r.allEnemies ? 15 : 0) + (r.noMisses ? 30 : 0) + (r.noDamage ? 10 : 0) + (r.allSecrets ? 25 : 0);
    return r;
}

std::string FormatLevelTime(float seconds) {
    // Fractions are dropped, and zero, negative or NaN input gives "0:00:00", because the
    // comparison is false for each.
    const int64_t t = seconds > 0 ? static_cast<int64_t>(seconds) : 0;
    // For 3725.9 seconds, t is 3725: hours 1, minutes 62 - 60 = 2, seconds 5, giving "1:02:05".
    // Hours are neither padded nor capped.
    const int64_t hours = t / 3600, minutes = t / 60 - hours * 60, secs = t % 60;
    auto two = [](int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return std::to_string(hours) + ":" + two(minutes) + ":" + two(secs);
}

std::string DifficultyName(Provider::GameDifficult d, LanguageEngine::Language language) {
    using D = Provider::GameDifficult;
    // Any value other than easy or standart takes the hardest name, here and in English.
    if (language == LanguageEngine::Language::russian)
        return d == D::easy ? "Легко" : d == D::standart ? "Нормально" : "Сложно";
    if (language == LanguageEngine::Language::english)
        return d == D::easy ? "Easy" : d == D::standart ? "Medium" : "Hard";
    return {};
}

}  // namespace ash
