/*
 * Keeps the player's progress in one object that outlives scene loads, along with the render size,
 * the save-slot paths and access to the localized texts. Awake settles the reference screen size,
 * Start scales it by the stored quality and then works out the paths, and SlotPath can work them
 * out earlier on demand. Starting a new game and resetting a level's allowances overwrite fields
 * with fixed values. The registration at the end ties saved fields to their attribute names in
 * save files and sets working state apart from them, so edits there can change the file format.
 */
#include "state/Provider.h"

#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Screen.h"
#include "platform/device/Services.h"
#include "platform/device/WindowSystem.h"
#include "state/StateHooks.h"
#include "platform/core/FieldTraitsJson.h"

#include <cmath>

namespace ash {

namespace {
// The function-local static is built on first call, so the texts can be set or read during static
// initialization in any order. It starts out null.
std::shared_ptr<const LocalizedTexts>& TextsSlot() {
    static std::shared_ptr<const LocalizedTexts> t;
    return t;
}
}  // namespace

// Replaces the shared table for all later lookups. The slot gives up its share of the previous
// table, which is freed if nobody else holds it.
void SetLocalizedTexts(std::shared_ptr<const LocalizedTexts> texts) {
    TextsSlot() = std::move(texts);
}
// Returns a borrowed pointer, null until a table has been set. Fetch it again for each use rather
// than storing it, because the next SetLocalizedTexts may free the table behind it.
const LocalizedTexts* GetLocalizedTexts() {
    return TextsSlot().get();
}

// Start multiplies startResolution through SetResolution, so the size has to be in place before
// Start runs. A stored width of 0 means that no size has been recorded yet.
void Provider::Awake() {
    DontDestroyOnLoad(&gameObject());
    if (Prefs::GetInt("StartResolutionX", 0) != 0) {
        startResolution = {Prefs::GetInt("StartResolutionX", 0), Prefs::GetInt("StartResolutionY", 0)};
    } else {
        // The size is recorded once and reused on later launches. SetResolution changes the
        // window, so measuring the screen again could take an already reduced size as full size
        // and shrink the picture a little more each time.
        startResolution = {Screen::width(), Screen::height()};
        Prefs::SetInt("StartResolutionX", startResolution.width);
        Prefs::SetInt("StartResolutionY", startResolution.height);
    }
}

void Provider::Start() {
    // 0 stands for "no choice stored", so it can't serve as a real quality value.
    float quality = Prefs::GetFloat("RenderQuality", 0);
    if (quality != 0) {
        SetResolution(quality);
    } else {
        // The first-run default goes by processor count: fewer than 8 gives 6 (60% of the
        // reference size), otherwise 9 (90%), which also passes the anisotropic filtering
        // threshold in SetResolution. It is stored below, so later launches don't decide again.
        quality = Services::Get().device().ProcessorCount() < 8 ? 6.f : 9.f;
        SetResolution(quality);
        Prefs::SetFloat("RenderQuality", quality);
    }
    ComputePaths();
}

// Each slot gets a main file and a reserve file whose name ends in "R". The names are how existing
// saves are found on disk, so changing one cuts players off from their progress.
void Provider::ComputePaths() {
    const std::string& base = Engine::Get().dataDir();
    savePathCheckpoint = files::Join(base, "AssetC.assets");
    savePathCheckpointReserv = files::Join(base, "AssetCR.assets");
    savePath = files::Join(base, "Asset.assets");
    savePathReserv = files::Join(base, "AssetR.assets");
    savePath2 = files::Join(base, "Asset22.assets");
    savePath2Reserv = files::Join(base, "Asset22R.assets");
    savePath3 = files::Join(base, "Asset33.assets");
    savePath3Reserv = files::Join(base, "Asset33R.assets");
    scenariosSavesFolderPath = files::Join(base, "ScenariosSaves");
    // Set last, once all the paths are filled, because SlotPath takes it as proof that they can be
    // returned.
    _pathsReady = true;
}

// Slot 0 is the checkpoint and 1 to 3 are the other slots; any other number yields an empty path,
// which callers must not open as a file.
std::string Provider::SlotPath(int32_t slot, bool reserve) {
    // Lets a caller ask for a path before Start has run.
    if (!_pathsReady) ComputePaths();
    switch (slot) {
        case 0:
            return reserve ? savePathCheckpointReserv : savePathCheckpoint;
        case 1:
            return reserve ? savePathReserv : savePath;
        case 2:
            return reserve ? savePath2Reserv : savePath2;
        case 3:
            return reserve ? savePath3Reserv : savePath3;
        default:
            return {};
    }
}

// Sets the starting state of a campaign in place, on the existing object. The level allowances are
// not touched here; ResetLevelAllowances sets those.
void Provider::SetNewGameValues(GameDifficult difficulty) {
    ThisIsNewGame = true;
    gameMode = "Campaign";
    gameDifficult = difficulty;
    maxHp = hp = 100;
    maxMp = mp = 50;
    maxArmor = 50;
    // Armour starts empty although its maximum is 50, unlike health and energy, which start full.
    armor = 0;
    stamina = 4;
    credit = 0;
    ZPoint = 0;
    activeWeapon = "Handgun";
    activePSI.clear();
    shotgun = redShotgun = automat = plasmer = quasar = energyShot = breakMind = false;
}

// Assigns fixed counts instead of adding to them, so units left over from one level don't carry
// into the next. The counts are also saved fields, so calling this after loading a save would
// refill what the player had already spent.
void Provider::ResetLevelAllowances() {
    GetBonusCreditInHub = 0;
    resurrectBonusLimit = 2;
    healthBonusLimit = 5;
    manaBonusLimit = 5;
    armorBonusLimit = 4;
    ammoBonusLimit = 7;
    shotgunAmmoBonusLimit = 4;
    rifleAmmoBonusLimit = 4;
    plasmerAmmoBonusLimit = 4;
    quasarAmmoBonusLimit = 3;
    // An empty name means that no firearm is chosen for the extra damage, so the boost ends with
    // the level.
    weaponForIncreasePower.clear();
}

// `value` is in tenths of the reference size, and fractions of a pixel are cut off: 1366x768 at 9
// gives 1229x691. Scaling from startResolution rather than the current window keeps repeated calls
// from compounding. The preference is not written here; a caller that wants the choice to last
// must store it.
void Provider::SetResolution(float value) {
    int w = static_cast<int>(static_cast<double>(startResolution.width) * value / 10.0);
    int h = static_cast<int>(static_cast<double>(startResolution.height) * value / 10.0);
    WindowSystem& window = Services::Get().window();
    window.SetResolution(w, h, FullScreenMode::FullScreenWindow);
    window.SetForcedAnisotropicFiltering(value > 8);
}

// Picks a point on the rim of a horizontal circle, not inside it, and keeps the centre's height.
// The angle runs from +z towards +x, so a draw of 0.25 gives 90 degrees and lands at centre.x +
// radius.
Vec3 Provider::GetRadiusPosition(Vec3 centre, float radius) {
    float r = Random::value();
    if (r >= 1.f) r = 0.f;  // the circle is drawn over [0, 1)
    float a = r * 360.f * math::kDeg2Rad;
    return {centre.x + std::sin(a) * radius, centre.y, centre.z + std::cos(a) * radius};
}

// The object survives scene changes, so it has to be destroyed explicitly. Does nothing when there
// is no instance.
void Provider::DestroyRecord() {
    if (Provider* p = InstanceOrNull()) Destroy(&p->gameObject());
}

Provider* Provider::CreateFresh() {
    // The template is preferred because it can carry its own field values. Without one, or if
    // instantiating it gives null, a bare object with the component's default values takes its
    // place.
    GameObject* go = Content::HasTemplate("Provider") ? Content::Instantiate("Provider") : nullptr;
    if (!go) {
        go = GameObject::Create("Provider");
        go->AddComponent<Provider>();
    }
    return go->GetComponent<Provider>();
}

// Turns a scene name into a title for display: "Level1New" ends in "1" and "Level12" in "12".
std::string Provider::GetLocalizationLevelName(const std::string& sceneName) {
    const LocalizedTexts* texts = GetLocalizedTexts();
    // Without a table each text comes back empty, so "Level12" still yields " 12" rather than a
    // crash.
    auto text = [&](int id) { return texts ? texts->Text(id) : std::string(); };
    if (sceneName == "Hub") return text(147);
    std::string number;
    // "New" is tested first, since cutting "Level1New" after its fifth character would leave
    // "1New". Other names lose the five characters of "Level"; a name of five characters or fewer
    // leaves the number empty.
    if (sceneName.find("New") != std::string::npos)
        number = "1";
    else if (sceneName.size() > 5)
        number = sceneName.substr(5);
    return text(148) + " " + number;
}

// The "Provider" element of a save is the Saved(...) fields below, in this order, after "GameVersion".
// Older files lack some attributes: Keep() leaves the field as it is, ClearWhenAbsent() zeroes it.
ASH_REGISTER(Provider, Component) {
    using P = Provider;
    // The string inside Saved(...) is the attribute name in the file and may differ from the
    // field's name, as with hp and "Health". Renaming it makes existing saves look as if they lack
    // the value.
    t.Field("nextLevel", &P::nextLevel, Saved("NextLevel"));
    t.Field("credit", &P::credit, Saved("Credit"));
    t.Field("ZPoint", &P::ZPoint, Saved("ZPoint").Keep());
    t.Field("GetBonusCreditInHub", &P::GetBonusCreditInHub, Saved("GetCreditBonus"));
    t.Field("donatWeaponIsGet", &P::donatWeaponIsGet, Saved("GetDonatWeapons").Keep());
    // Loading an older file switches this off, so infinite ammunition from the game in memory
    // doesn't leak into that save. The flag above keeps its current value instead.
    t.Field("infinityAmmoIsGet", &P::infinityAmmoIsGet, Saved("GetInfinityAmmo").ClearWhenAbsent());
    t.Field("weaponForIncreasePower", &P::weaponForIncreasePower, Saved("WeaponForIncreasePower").Keep());
    t.Field("totalSuppliesUses", &P::totalSuppliesUses, Saved("TotalSuppliesUses").Keep());
    t.Field("resurrectBonusLimit", &P::resurrectBonusLimit, Saved("ResurrectBonusLimit").Keep());
    t.Field("healthBonusLimit", &P::healthBonusLimit, Saved("HealthBonusLimit").Keep());
    t.Field("manaBonusLimit", &P::manaBonusLimit, Saved("ManaBonusLimit").Keep());
    t.Field("armorBonusLimit", &P::armorBonusLimit, Saved("ArmorBonusLimit").Keep());
    t.Field("ammoBonusLimit", &P::ammoBonusLimit, Saved("AmmoBonusLimit"));
    t.Field("shotgunAmmoBonusLimit", &P::shotgunAmmoBonusLimit, Saved("ShotgunAmmoBonusLimit").Keep());
    t.Field("rifleAmmoBonusLimit", &P::rifleAmmoBonusLimit, Saved("RifleAmmoBonusLimit").Keep());
    t.Field("plasmerAmmoBonusLimit", &P::plasmerAmmoBonusLimit, Saved("PlasmerAmmoBonusLimit").Keep());
    t.Field("quasarAmmoBonusLimit", &P::quasarAmmoBonusLimit, Saved("QuasarAmmoBonusLimit").Keep());
    t.Field("hp", &P::hp, Saved("Health"));
    t.Field("maxHp", &P::maxHp, Saved("MaxHealth"));
    t.Field("mp", &P::mp, Saved("Energy"));
    t.Field("maxMp", &P::maxMp, Saved("MaxEnergy"));
    t.Field("armor", &P::armor, Saved("Armor"));
    t.Field("maxArmor", &P::maxArmor, Saved("MaxArmor"));
    t.Field("stamina", &P::stamina, Saved("Stamina"));
    t.Field("activeWeapon", &P::activeWeapon, Saved("ActiveWeapon"));
    t.Field("activePSI", &P::activePSI, Saved("ActivePSI"));
    t.Field("gunBagAmmo", &P::gunBagAmmo, Saved("GunBagAmmo"));
    t.Field("gunMaxAmmo", &P::gunMaxAmmo, Saved("GunMaxAmmo"));
    t.Field("gunClipAmmo", &P::gunClipAmmo, Saved("GunClipAmmo"));
    t.Field("gunCurrAmmo", &P::gunCurrAmmo, Saved("GunCurrAmmo"));
    t.Field("gunSpeed", &P::gunSpeed, Saved("GunSpeed"));
    t.Field("gunReloadSpeed", &P::gunReloadSpeed, Saved("GunReloadSpeed"));
    t.Field("gunTotalKill", &P::gunTotalKill, Saved("GunTotalKill").Keep());
    t.Field("gunTotalShoot", &P::gunTotalShoot, Saved("GunTotalShoot").Keep());
    t.Field("gunTotalHit", &P::gunTotalHit, Saved("GunTotalHit").Keep());
    t.Field("gunTotalMiss", &P::gunTotalMiss, Saved("GunTotalMiss").Keep());
    t.Field("shotgun", &P::shotgun, Saved("Shotgun"));
    t.Field("redShotgun", &P::redShotgun, Saved("RedShotgun"));
    t.Field("shotgunBagAmmo", &P::shotgunBagAmmo, Saved("ShotgunBagAmmo"));
    t.Field("shotgunMaxAmmo", &P::shotgunMaxAmmo, Saved("ShotgunMaxAmmo"));
    t.Field("shotgunClipAmmo", &P::shotgunClipAmmo, Saved("ShotgunClipAmmo"));
    t.Field("shotgunCurrAmmo", &P::shotgunCurrAmmo, Saved("ShotgunCurrAmmo"));
    t.Field("shotgunSpeed", &P::shotgunSpeed, Saved("ShotgunSpeed"));
    t.Field("shotgunReloadSpeed", &P::shotgunReloadSpeed, Saved("ShotgunReloadSpeed"));
    t.Field("shotgunTotalKill", &P::shotgunTotalKill, Saved("ShotgunTotalKill").Keep());
    t.Field("shotgunTotalShoot", &P::shotgunTotalShoot, Saved("ShotgunTotalShoot").Keep());
    t.Field("shotgunTotalHit", &P::shotgunTotalHit, Saved("ShotgunTotalHit").Keep());
    t.Field("shotgunTotalMiss", &P::shotgunTotalMiss, Saved("ShotgunTotalMiss").Keep());
    t.Field("automat", &P::automat, Saved("Automat"));
    t.Field("automatBagAmmo", &P::automatBagAmmo, Saved("AutomatBagAmmo"));
    t.Field("automatMaxAmmo", &P::automatMaxAmmo, Saved("AutomatMaxAmmo"));
    t.Field("automatClipAmmo", &P::automatClipAmmo, Saved("AutomatClipAmmo"));
    t.Field("automatCurrAmmo", &P::automatCurrAmmo, Saved("AutomatCurrAmmo"));
    t.Field("automatSpeed", &P::automatSpeed, Saved("AutomatSpeed"));
    t.Field("automatReloadSpeed", &P::automatReloadSpeed, Saved("AutomatReloadSpeed"));
    t.Field("automatTotalKill", &P::automatTotalKill, Saved("AutomatTotalKill").Keep());
    t.Field("automatTotalShoot", &P::automatTotalShoot, Saved("AutomatTotalShoot").Keep());
    t.Field("automatTotalHit", &P::automatTotalHit, Saved("AutomatTotalHit").Keep());
    t.Field("automatTotalMiss", &P::automatTotalMiss, Saved("AutomatTotalMiss").Keep());
    t.Field("plasmer", &P::plasmer, Saved("Plasmer"));
    t.Field("plasmerBagAmmo", &P::plasmerBagAmmo, Saved("PlasmerBagAmmo"));
    t.Field("plasmerMaxAmmo", &P::plasmerMaxAmmo, Saved("PlasmerMaxAmmo"));
    t.Field("plasmerClipAmmo", &P::plasmerClipAmmo, Saved("PlasmerClipAmmo"));
    t.Field("plasmerCurrAmmo", &P::plasmerCurrAmmo, Saved("PlasmerCurrAmmo"));
    t.Field("plasmerSpeed", &P::plasmerSpeed, Saved("PlasmerSpeed"));
    t.Field("plasmerReloadSpeed", &P::plasmerReloadSpeed, Saved("PlasmerReloadSpeed"));
    t.Field("plasmerTotalKill", &P::plasmerTotalKill, Saved("PlasmerTotalKill").Keep());
    t.Field("plasmerTotalShoot", &P::plasmerTotalShoot, Saved("PlasmerTotalShoot").Keep());
    t.Field("plasmerTotalHit", &P::plasmerTotalHit, Saved("PlasmerTotalHit").Keep());
    t.Field("plasmerTotalMiss", &P::plasmerTotalMiss, Saved("PlasmerTotalMiss").Keep());
    // Files from before the quasar existed keep the current quasar and its whole block.
    t.Field("quasar", &P::quasar, Saved("Quasar").Keep());
    t.Field("quasarBagAmmo", &P::quasarBagAmmo, Saved("QuasarBagAmmo").OnlyWith("Quasar"));
    t.Field("quasarMaxAmmo", &P::quasarMaxAmmo, Saved("QuasarMaxAmmo").OnlyWith("Quasar"));
    t.Field("quasarClipAmmo", &P::quasarClipAmmo, Saved("QuasarClipAmmo").OnlyWith("Quasar"));
    t.Field("quasarCurrAmmo", &P::quasarCurrAmmo, Saved("QuasarCurrAmmo").OnlyWith("Quasar"));
    t.Field("quasarSpeed", &P::quasarSpeed, Saved("QuasarSpeed").OnlyWith("Quasar"));
    t.Field("quasarReloadSpeed", &P::quasarReloadSpeed, Saved("QuasarReloadSpeed").OnlyWith("Quasar"));
    t.Field("quasarTotalKill", &P::quasarTotalKill, Saved("QuasarTotalKill").Keep().OnlyWith("Quasar"));
    t.Field("quasarTotalShoot", &P::quasarTotalShoot, Saved("QuasarTotalShoot").Keep().OnlyWith("Quasar"));
    t.Field("quasarTotalHit", &P::quasarTotalHit, Saved("QuasarTotalHit").Keep().OnlyWith("Quasar"));
    t.Field("quasarTotalMiss", &P::quasarTotalMiss, Saved("QuasarTotalMiss").Keep().OnlyWith("Quasar"));
    t.Field("energyShot", &P::energyShot, Saved("EnergyShot"));
    t.Field("energyShotDmg", &P::energyShotDmg, Saved("EnergyShotDmg"));
    t.Field("breakMind", &P::breakMind, Saved("BreakMind"));
    t.Field("breakMindTimer", &P::breakMindTimer, Saved("BreakMindTimer"));
    t.Field("hellFire", &P::hellFire, Saved("HellFire").Keep());
    // Tied to "HellFire" so that the damage is only taken from files that also record the power
    // itself.
    t.Field("hellFireDmg", &P::hellFireDmg, Saved("HellFireDmg").OnlyWith("HellFire"));
    // Written to the save's "Level" element by the save document itself.
    t.Field("gameType", &P::gameType);
    t.Field("gameDifficult", &P::gameDifficult);
    t.Field("gameMode", &P::gameMode);
    t.Field("gun", &P::gun);  // never saved
    // Working state: filled from the save files, the preferences and the data folder.
    t.Field("pendingRewardItem", &P::pendingRewardItem, kRuntime);
    t.Field("scenarioLoadDatas", &P::scenarioLoadDatas, kRuntime);
    t.Field("loadProcess", &P::loadProcess, kRuntime);
    t.Field("loadSlot", &P::loadSlot, kRuntime);
    t.Field("loadColors", &P::loadColors, kRuntime);
    // The paths are rebuilt from the data folder by ComputePaths, so they don't belong in a save,
    // which may be read where that folder lies elsewhere.
    t.Field("savePathCheckpoint", &P::savePathCheckpoint, kRuntime);
    t.Field("savePathCheckpointReserv", &P::savePathCheckpointReserv, kRuntime);
    t.Field("savePath", &P::savePath, kRuntime);
    t.Field("savePathReserv", &P::savePathReserv, kRuntime);
    t.Field("savePath2", &P::savePath2, kRuntime);
    t.Field("savePath2Reserv", &P::savePath2Reserv, kRuntime);
    t.Field("savePath3", &P::savePath3, kRuntime);
    t.Field("savePath3Reserv", &P::savePath3Reserv, kRuntime);
    t.Field("scenariosSavesFolderPath", &P::scenariosSavesFolderPath, kRuntime);
    t.Field("ThisIsNewGame", &P::ThisIsNewGame, kRuntime);
    // Comes from the preferences in Awake; it describes the device's screen, not the player's
    // progress.
    t.Field("startResolution", &P::startResolution, kRuntime);

    t.Method("SetNewGameValues", &Provider::SetNewGameValues);
    t.Method("ResetLevelAllowances", &Provider::ResetLevelAllowances);
    t.Method("SetResolution", &Provider::SetResolution);
    t.Method("GetRadiusPosition", &Provider::GetRadiusPosition);
    t.Method("SaveGame", &Provider::SaveGame);
    t.Method("LoadGame", &Provider::LoadGame);
    t.Method("GetLoadSlotsData", &Provider::GetLoadSlotsData);
    t.Method("GetSlotData", &Provider::GetSlotData);
    t.Method("CheckExistSaveFile", &Provider::CheckExistSaveFile);
    t.Method("GameHaveSaveFiles", &Provider::GameHaveSaveFiles);
    t.Method("CheckSaveFileIsNotBroken", &Provider::CheckSaveFileIsNotBroken);
    t.Method("GetLastWriteSlotForContinue", &Provider::GetLastWriteSlotForContinue);
    t.Method("GetLocalizationLevelName", &Provider::GetLocalizationLevelName);
    // The cast picks the overload that takes a slot number, since the bare address of an
    // overloaded member is ambiguous here.
    t.Method("RepairSlot", static_cast<bool (Provider::*)(int32_t)>(&Provider::RepairSlot));
    t.Method("SaveScenarioProgress", &Provider::SaveScenarioProgress);
    t.Method("LoadScenariosData", &Provider::LoadScenariosData);
}

}  // namespace ash
