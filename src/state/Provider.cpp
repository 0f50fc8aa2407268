#include "state/Provider.h"

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Screen.h"
#include "platform/device/Services.h"
#include "platform/device/WindowSystem.h"
#include "state/StateHooks.h"

#include <cmath>
#include <thread>

namespace ash {

namespace {
std::shared_ptr<const LocalizedTexts>& TextsSlot() {
    static std::shared_ptr<const LocalizedTexts> t;
    return t;
}
}  // namespace

void SetLocalizedTexts(std::shared_ptr<const LocalizedTexts> texts) {
    TextsSlot() = std::move(texts);
}
const LocalizedTexts* GetLocalizedTexts() {
    return TextsSlot().get();
}

void Provider::Awake() {
    DontDestroyOnLoad(&gameObject());
    if (Prefs::GetInt("StartResolutionX", 0) != 0) {
        startResolution = {Prefs::GetInt("StartResolutionX", 0), Prefs::GetInt("StartResolutionY", 0)};
    } else {
        startResolution = {Screen::width(), Screen::height()};
        Prefs::SetInt("StartResolutionX", startResolution.width);
        Prefs::SetInt("StartResolutionY", startResolution.height);
    }
}

void Provider::Start() {
    float quality = Prefs::GetFloat("RenderQuality", 0);
    if (quality != 0) {
        SetResolution(quality);
    } else {
        quality = Services::Get().device().ProcessorCount() < 8 ? 6.f : 9.f;
        SetResolution(quality);
        Prefs::SetFloat("RenderQuality", quality);
    }
    ComputePaths();
}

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
    _pathsReady = true;
}

std::string Provider::SlotPath(int32_t slot, bool reserve) {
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

void Provider::SetNewGameValues(GameDifficult difficulty) {
    ThisIsNewGame = true;
    gameMode = "Campaign";
    gameDifficult = difficulty;
    maxHp = hp = 100;
    maxMp = mp = 50;
    maxArmor = 50;
    armor = 0;
    stamina = 4;
    credit = 0;
    ZPoint = 0;
    activeWeapon = "Handgun";
    activePSI.clear();
    shotgun = redShotgun = automat = plasmer = quasar = energyShot = breakMind = false;
}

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
    weaponForIncreasePower.clear();
}

void Provider::SetResolution(float value) {
    int w = static_cast<int>(static_cast<double>(startResolution.width) * value / 10.0);
    int h = static_cast<int>(static_cast<double>(startResolution.height) * value / 10.0);
    WindowSystem& window = Services::Get().window();
    window.SetResolution(w, h, FullScreenMode::FullScreenWindow);
    window.SetForcedAnisotropicFiltering(value > 8);
}

Vec3 Provider::GetRadiusPosition(Vec3 centre, float radius) {
    float r = Random::value();
    if (r >= 1.f) r = 0.f;  // the circle is drawn over [0, 1)
    float a = r * 360.f * math::kDeg2Rad;
    return {centre.x + std::sin(a) * radius, centre.y, centre.z + std::cos(a) * radius};
}

void Provider::DestroyRecord() {
    if (Provider* p = InstanceOrNull()) Destroy(&p->gameObject());
}

std::string Provider::GetLocalizationLevelName(const std::string& sceneName) {
    const LocalizedTexts* texts = GetLocalizedTexts();
    auto text = [&](int id) { return texts ? texts->Text(id) : std::string(); };
    if (sceneName == "Hub") return text(147);
    std::string number;
    if (sceneName.find("New") != std::string::npos)
        number = "1";
    else if (sceneName.size() > 5)
        number = sceneName.substr(5);
    return text(148) + " " + number;
}

ASH_REGISTER(Provider, Component) {
    t.Field("gameType", &Provider::gameType);
    t.Field("gameDifficult", &Provider::gameDifficult);
    t.Field("gameMode", &Provider::gameMode);
    t.Field("nextLevel", &Provider::nextLevel);
    t.Field("maxHp", &Provider::maxHp);
    t.Field("hp", &Provider::hp);
    t.Field("mp", &Provider::mp);
    t.Field("maxMp", &Provider::maxMp);
    t.Field("armor", &Provider::armor);
    t.Field("maxArmor", &Provider::maxArmor);
    t.Field("stamina", &Provider::stamina);
    t.Field("credit", &Provider::credit);
    t.Field("ZPoint", &Provider::ZPoint);
    t.Field("activeWeapon", &Provider::activeWeapon);
    t.Field("activePSI", &Provider::activePSI);
    t.Field("gun", &Provider::gun);
    t.Field("gunBagAmmo", &Provider::gunBagAmmo);
    t.Field("gunMaxAmmo", &Provider::gunMaxAmmo);
    t.Field("gunClipAmmo", &Provider::gunClipAmmo);
    t.Field("gunCurrAmmo", &Provider::gunCurrAmmo);
    t.Field("gunSpeed", &Provider::gunSpeed);
    t.Field("gunReloadSpeed", &Provider::gunReloadSpeed);
    t.Field("gunTotalKill", &Provider::gunTotalKill);
    t.Field("gunTotalShoot", &Provider::gunTotalShoot);
    t.Field("gunTotalHit", &Provider::gunTotalHit);
    t.Field("gunTotalMiss", &Provider::gunTotalMiss);
    t.Field("shotgun", &Provider::shotgun);
    t.Field("redShotgun", &Provider::redShotgun);
    t.Field("shotgunBagAmmo", &Provider::shotgunBagAmmo);
    t.Field("shotgunMaxAmmo", &Provider::shotgunMaxAmmo);
    t.Field("shotgunClipAmmo", &Provider::shotgunClipAmmo);
    t.Field("shotgunCurrAmmo", &Provider::shotgunCurrAmmo);
    t.Field("shotgunSpeed", &Provider::shotgunSpeed);
    t.Field("shotgunReloadSpeed", &Provider::shotgunReloadSpeed);
    t.Field("shotgunTotalKill", &Provider::shotgunTotalKill);
    t.Field("shotgunTotalShoot", &Provider::shotgunTotalShoot);
    t.Field("shotgunTotalHit", &Provider::shotgunTotalHit);
    t.Field("shotgunTotalMiss", &Provider::shotgunTotalMiss);
    t.Field("automat", &Provider::automat);
    t.Field("automatBagAmmo", &Provider::automatBagAmmo);
    t.Field("automatMaxAmmo", &Provider::automatMaxAmmo);
    t.Field("automatClipAmmo", &Provider::automatClipAmmo);
    t.Field("automatCurrAmmo", &Provider::automatCurrAmmo);
    t.Field("automatSpeed", &Provider::automatSpeed);
    t.Field("automatReloadSpeed", &Provider::automatReloadSpeed);
    t.Field("automatTotalKill", &Provider::automatTotalKill);
    t.Field("automatTotalShoot", &Provider::automatTotalShoot);
    t.Field("automatTotalHit", &Provider::automatTotalHit);
    t.Field("automatTotalMiss", &Provider::automatTotalMiss);
    t.Field("plasmer", &Provider::plasmer);
    t.Field("plasmerBagAmmo", &Provider::plasmerBagAmmo);
    t.Field("plasmerMaxAmmo", &Provider::plasmerMaxAmmo);
    t.Field("plasmerClipAmmo", &Provider::plasmerClipAmmo);
    t.Field("plasmerCurrAmmo", &Provider::plasmerCurrAmmo);
    t.Field("plasmerSpeed", &Provider::plasmerSpeed);
    t.Field("plasmerReloadSpeed", &Provider::plasmerReloadSpeed);
    t.Field("plasmerTotalKill", &Provider::plasmerTotalKill);
    t.Field("plasmerTotalShoot", &Provider::plasmerTotalShoot);
    t.Field("plasmerTotalHit", &Provider::plasmerTotalHit);
    t.Field("plasmerTotalMiss", &Provider::plasmerTotalMiss);
    t.Field("quasar", &Provider::quasar);
    t.Field("quasarBagAmmo", &Provider::quasarBagAmmo);
    t.Field("quasarMaxAmmo", &Provider::quasarMaxAmmo);
    t.Field("quasarClipAmmo", &Provider::quasarClipAmmo);
    t.Field("quasarCurrAmmo", &Provider::quasarCurrAmmo);
    t.Field("quasarSpeed", &Provider::quasarSpeed);
    t.Field("quasarReloadSpeed", &Provider::quasarReloadSpeed);
    t.Field("quasarTotalKill", &Provider::quasarTotalKill);
    t.Field("quasarTotalShoot", &Provider::quasarTotalShoot);
    t.Field("quasarTotalHit", &Provider::quasarTotalHit);
    t.Field("quasarTotalMiss", &Provider::quasarTotalMiss);
    t.Field("energyShot", &Provider::energyShot);
    t.Field("energyShotDmg", &Provider::energyShotDmg);
    t.Field("breakMind", &Provider::breakMind);
    t.Field("breakMindTimer", &Provider::breakMindTimer);
    t.Field("hellFire", &Provider::hellFire);
    t.Field("hellFireDmg", &Provider::hellFireDmg);
    t.Field("pendingRewardItem", &Provider::pendingRewardItem);
    t.Field("GetBonusCreditInHub", &Provider::GetBonusCreditInHub);
    t.Field("resurrectBonusLimit", &Provider::resurrectBonusLimit);
    t.Field("healthBonusLimit", &Provider::healthBonusLimit);
    t.Field("manaBonusLimit", &Provider::manaBonusLimit);
    t.Field("armorBonusLimit", &Provider::armorBonusLimit);
    t.Field("ammoBonusLimit", &Provider::ammoBonusLimit);
    t.Field("shotgunAmmoBonusLimit", &Provider::shotgunAmmoBonusLimit);
    t.Field("rifleAmmoBonusLimit", &Provider::rifleAmmoBonusLimit);
    t.Field("plasmerAmmoBonusLimit", &Provider::plasmerAmmoBonusLimit);
    t.Field("quasarAmmoBonusLimit", &Provider::quasarAmmoBonusLimit);
    t.Field("weaponForIncreasePower", &Provider::weaponForIncreasePower);
    t.Field("totalSuppliesUses", &Provider::totalSuppliesUses);
    t.Field("donatWeaponIsGet", &Provider::donatWeaponIsGet);
    t.Field("infinityAmmoIsGet", &Provider::infinityAmmoIsGet);
    t.Field("scenarioLoadDatas", &Provider::scenarioLoadDatas);
    t.Field("loadProcess", &Provider::loadProcess);
    t.Field("loadSlot", &Provider::loadSlot);
    t.Field("loadColors", &Provider::loadColors);
    t.Field("savePathCheckpoint", &Provider::savePathCheckpoint);
    t.Field("savePathCheckpointReserv", &Provider::savePathCheckpointReserv);
    t.Field("savePath", &Provider::savePath);
    t.Field("savePathReserv", &Provider::savePathReserv);
    t.Field("savePath2", &Provider::savePath2);
    t.Field("savePath2Reserv", &Provider::savePath2Reserv);
    t.Field("savePath3", &Provider::savePath3);
    t.Field("savePath3Reserv", &Provider::savePath3Reserv);
    t.Field("scenariosSavesFolderPath", &Provider::scenariosSavesFolderPath);
    t.Field("ThisIsNewGame", &Provider::ThisIsNewGame);
    t.Field("startResolution", &Provider::startResolution);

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
    t.Method("RepairSlot", &Provider::RepairSlot);
    t.Method("SaveScenarioProgress", &Provider::SaveScenarioProgress);
    t.Method("LoadScenariosData", &Provider::LoadScenariosData);
}

}  // namespace ash
