/*
 * Runs a level from its first frame. Awake can make a missing achievements list and game record;
 * Start then readies the scenario, a pending load, the title, the ambient light and the campaign
 * report; Update keeps the clock. The record (Provider) is the state shared with the main menu:
 * its gameMode, loadProcess and loadSlot decide what Start does. The load and the title wait in
 * coroutines, so Start has finished before a save is applied. The tallies leave and return through
 * SaveLevelCounters and RestoreLevelCounters.
 */
#include "flow/LevelEngine.h"

#include "flow/ScenarioHook.h"
#include "hud/UI.h"

#include "localization/QARNLocalizator.h"
#include "platform/content/Content.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/core/Registry.h"
#include "platform/device/Analytics.h"
#include "platform/render/RenderSettings.h"
#include "progression/Achievements.h"
#include "state/Provider.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

bool InPlayableLevel() {
    for (auto& root : Engine::Get().activeScene().roots())
        if (root->name == "_ENGINE_") return true;
    // The search by name also accepts an engine that is not a root of the active scene.
    return GameObject::Find("_ENGINE_") != nullptr;
}

Color LevelEngine::AmbientFor(float b) {
    // The default preference 0.3 gives (0.47, 0.5, 0.55), a slightly blue grey. Nothing is
    // clamped: above 0.75 the blue part passes 1.
    return {b + 0.17f, b + 0.2f, b + 0.25f, 1};
}

namespace {
bool& MakeRunFlag() {
    static bool on = false;
    return on;
}
}  // namespace

void LevelEngine::MakeRunWhenMissing(bool on) {
    MakeRunFlag() = on;
}

void LevelEngine::Awake() {
    // The switch must be on before the level wakes; turned on later, it does nothing for a level
    // already running.
    if (!MakeRunFlag()) return;
    // Without them nothing could be saved or carried on. The achievements list reads its progress
    // first, or its next save would wipe what was earned.
    if (!Achievements::HasInstance())
        if (GameObject* go = Content::Instantiate("Achievements"))
            if (auto* list = go->GetComponent<Achievements>()) list->LoadProgress();
    // The achievements list above is made even when a record exists; an existing record is left as
    // it is.
    if (Provider::HasInstance()) return;
    Provider* p = Provider::CreateFresh();
    if (!p) return;
    // A lone level stays outside the campaign: its end leads back to the main menu.
    if (!isHub) p->gameMode = "SelectedLevel";
    Log::Info("[LevelEngine] '{}' started without a game record; playing on a fresh one ({}, {})",
              SceneManager::GetActiveScene().name(),
              FieldTraits<Provider::GameDifficult>::ToString(p->gameDifficult), p->gameMode);
}

void LevelEngine::Start() {
    // A hub leaves here, so it neither sets gameType nor runs a pending load, and its ambient
    // light is not touched.
    if (isHub) return;
    if (GameObject* s = scenarioEngine.get()) {
        if (auto* hook = s->GetComponent<ScenarioEngineHook>())
            hook->InitializeScenario();
        else
            Log::Error(
                "[LevelEngine] the scenario engine on {} did not start: it has no scenario engine component",
                s->Path());
    }
    if (Provider* p = Provider::Instance()) {
        p->gameType = Provider::GameType::InGame;
        if (p->loadProcess) {
            if (GameObject* overlay = GameObject::Find("/UI/LOADING"))
                overlay->SetActive(true);
            else
                Log::Warn("[LevelEngine] the HUD has no \"LOADING\" overlay");
            // This only starts the waiting routine; the rest of Start runs before the save is
            // read.
            LoadGame(p->loadSlot);
        }
    }
    const Provider* p = Provider::InstanceOrNull();
    // A level without a title index would be announced as "none", and a loaded game is not a fresh
    // start, so both go without the notification.
    if (levelNameLocalizationIndex != -1 && !(p && p->loadProcess)) StartCoroutine(AnnounceLevel());
    RenderSettings* rs = RenderSettings::Current();
    // A scene without render settings gets them on this object, so the brightness preference has
    // somewhere to go.
    if (!rs) rs = gameObject().AddComponent<RenderSettings>();
    rs->ambientColor = AmbientFor(Prefs::GetFloat("GameBrightness", 0.3f));
    if (Provider* p = Provider::InstanceOrNull(); p && p->gameMode == "Campaign")
        Analytics::Report("Level_Start", {{"level", SceneManager::GetActiveScene().name()}});
}

void LevelEngine::Update() {
    // Unscaled time goes on while SetPause holds the time scale at 0, so pauses count too.
    levelTime += Time::unscaledDeltaTime();
}

void LevelEngine::SetPause(bool value) {
    // Resuming sets the scale to 1, not to what it was before the pause.
    Time::SetTimeScale(value ? 0.f : 1.f);
}

// A fresh start names the level once the loading screen has gone ("Level 2 · Generator Hall").
Task LevelEngine::AnnounceLevel() {
    co_await WaitForSeconds(1.2f);
    // The HUD is looked up after the wait, so it may appear during it; without one the title is
    // dropped.
    UI* ui = UI::Instance();
    if (!ui) co_return;
    std::string title = GetLevelName();
    if (Provider* p = Provider::InstanceOrNull(); p && p->gameMode == "Campaign")
        title = p->GetLocalizationLevelName(SceneManager::GetActiveScene().name()) + " · " + title;
    ui->ShowNotification(std::move(title));
}

std::string LevelEngine::GetLevelName() {
    if (levelNameLocalizationIndex == -1) return "none";
    return QARNLocalizator::Text(levelNameLocalizationIndex);
}

void LevelEngine::LoadGame(int32_t slot) {
    StartCoroutine(LoadGameRoutine(slot));
}

Task LevelEngine::LoadGameRoutine(int32_t slot) {
    co_await WaitForSeconds(0.1f);
    // The second argument is true when the check calls the slot's save broken; the menu's continue
    // button passes it the same way.
    if (Provider* p = Provider::Instance()) p->LoadGame(slot, !p->CheckSaveFileIsNotBroken(slot));
}

LevelCounters LevelEngine::SaveLevelCounters() const {
    // A new saved tally needs a line here, one in RestoreLevelCounters and a member in both
    // counter structs.
    LevelCounters c;
    c.currCredit = currCredit;
    c.currZ = currZ;
    c.superCredit = superCredit;
    c.currSecret = currSecret;
    c.getDamage = getDamage;
    c.aimShot = aimShot;
    c.missShot = missShot;
    c.levelTime = levelTime;
    c.blueCard = blueCard;
    c.greenCard = greenCard;
    c.redCard = redCard;
    return c;
}

void LevelEngine::RestoreLevelCounters(const LoadedLevelCounters& c) {
    currCredit = c.currCredit;
    // This value and superCredit may be absent from a save; the level then keeps what it has.
    if (c.currZ) currZ = *c.currZ;
    if (c.superCredit) superCredit = *c.superCredit;
    currSecret = c.currSecret;
    getDamage = c.getDamage;
    aimShot = c.aimShot;
    missShot = c.missShot;
    levelTime = c.levelTime;
    blueCard = c.blueCard;
    greenCard = c.greenCard;
    redCard = c.redCard;
}

ASH_REGISTER(LevelEngine, Component) {
    t.Field("levelNameLocalizationIndex", &LevelEngine::levelNameLocalizationIndex);
    t.Field("levelType", &LevelEngine::levelType);
    t.Field("maxEnemy", &LevelEngine::maxEnemy);
    // kRuntime marks the values that change during play; the fields without it are the level's own
    // settings.
    t.Field("killEnemy", &LevelEngine::killEnemy, kRuntime);
    t.Field("getDamage", &LevelEngine::getDamage, kRuntime);
    t.Field("maxSecret", &LevelEngine::maxSecret);
    t.Field("currSecret", &LevelEngine::currSecret, kRuntime);
    t.Field("maxCredit", &LevelEngine::maxCredit);
    t.Field("currCredit", &LevelEngine::currCredit, kRuntime);
    t.Field("superCredit", &LevelEngine::superCredit, kRuntime);
    t.Field("maxZ", &LevelEngine::maxZ);
    t.Field("currZ", &LevelEngine::currZ, kRuntime);
    t.Field("aimShot", &LevelEngine::aimShot, kRuntime);
    t.Field("missShot", &LevelEngine::missShot, kRuntime);
    t.Field("greenCard", &LevelEngine::greenCard, kRuntime);
    t.Field("blueCard", &LevelEngine::blueCard, kRuntime);
    t.Field("redCard", &LevelEngine::redCard, kRuntime);
    t.Field("levelTime", &LevelEngine::levelTime, kRuntime);
    t.Field("levelNumber", &LevelEngine::levelNumber);
    t.Field("mapCamera", &LevelEngine::mapCamera);
    t.Field("scenarioEngine", &LevelEngine::scenarioEngine);
    t.Field("bonusCredit", &LevelEngine::bonusCredit);
    t.Field("isHub", &LevelEngine::isHub);
    t.Method("SetPause", &LevelEngine::SetPause);
    t.Method("GetLevelName", &LevelEngine::GetLevelName);
    t.Method("LoadGame", &LevelEngine::LoadGame);
}

}  // namespace ash
