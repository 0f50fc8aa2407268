#pragma once
// The one record of the player's progress. It is an object of the main-menu scene that survives
// every scene change; the ways back to the main menu destroy it, and the menu's fresh one takes
// over. It also owns the save slots (SaveGame, LoadGame and the slot queries) and the render
// resolution setting.
#include "platform/core/Signal.h"
#include "platform/core/SingleInstance.h"
#include "state/SaveData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ash {

// A save that could not be written; the slot keeps the save it held before.
struct SaveFailure {
    int32_t slot = 0;
    std::string path;   // the file that could not be written
    std::string error;  // why, as the system said it
};

class Provider : public SingleInstance<Provider> {
  public:
    static constexpr const char* kTypeName = "Provider";

    enum class GameDifficult : int32_t { easy = 0, standart = 1, hard = 2 };
    enum class GameType : int32_t { InGame = 0, Hub = 1 };

    static constexpr int kSlotCount = 4;  // 0 checkpoint, 1..3 manual

    // Saved, in the order of the save's "Provider" element. The vitals, currencies and firearm blocks
    // are configured on the main-menu scene's object; these defaults are the new-game values and the
    // lowest rung of each upgrade ladder.
    int32_t nextLevel = 1;
    int32_t credit = 0;
    int32_t ZPoint = 0;
    int32_t GetBonusCreditInHub = 0;
    bool donatWeaponIsGet = false;
    bool infinityAmmoIsGet = false;
    std::string weaponForIncreasePower;
    int32_t totalSuppliesUses = 0;
    int32_t resurrectBonusLimit = 2;
    int32_t healthBonusLimit = 5;
    int32_t manaBonusLimit = 5;
    int32_t armorBonusLimit = 4;
    int32_t ammoBonusLimit = 7;
    int32_t shotgunAmmoBonusLimit = 4;
    int32_t rifleAmmoBonusLimit = 4;
    int32_t plasmerAmmoBonusLimit = 4;
    int32_t quasarAmmoBonusLimit = 3;
    float hp = 100;
    float maxHp = 100;
    float mp = 50;
    float maxMp = 50;
    float armor = 0;
    float maxArmor = 50;
    float stamina = 4;
    std::string activeWeapon = "Handgun";
    std::string activePSI;
    int32_t gunBagAmmo = 27;
    int32_t gunMaxAmmo = 120;
    int32_t gunClipAmmo = 9;
    int32_t gunCurrAmmo = 9;
    float gunSpeed = 0.7f;
    float gunReloadSpeed = 0.55f;
    int32_t gunTotalKill = 0;
    int32_t gunTotalShoot = 0;
    int32_t gunTotalHit = 0;
    int32_t gunTotalMiss = 0;
    bool shotgun = false;
    bool redShotgun = false;
    int32_t shotgunBagAmmo = 0;
    int32_t shotgunMaxAmmo = 50;
    int32_t shotgunClipAmmo = 6;
    int32_t shotgunCurrAmmo = 0;
    float shotgunSpeed = 1.5f;
    float shotgunReloadSpeed = 0.4f;
    int32_t shotgunTotalKill = 0;
    int32_t shotgunTotalShoot = 0;
    int32_t shotgunTotalHit = 0;
    int32_t shotgunTotalMiss = 0;
    bool automat = false;
    int32_t automatBagAmmo = 0;
    int32_t automatMaxAmmo = 200;
    int32_t automatClipAmmo = 30;
    int32_t automatCurrAmmo = 0;
    float automatSpeed = 0.15f;
    float automatReloadSpeed = 0.85f;
    int32_t automatTotalKill = 0;
    int32_t automatTotalShoot = 0;
    int32_t automatTotalHit = 0;
    int32_t automatTotalMiss = 0;
    bool plasmer = false;
    int32_t plasmerBagAmmo = 0;
    int32_t plasmerMaxAmmo = 150;
    int32_t plasmerClipAmmo = 20;
    int32_t plasmerCurrAmmo = 0;
    float plasmerSpeed = 0.15f;
    float plasmerReloadSpeed = 0.7f;
    int32_t plasmerTotalKill = 0;
    int32_t plasmerTotalShoot = 0;
    int32_t plasmerTotalHit = 0;
    int32_t plasmerTotalMiss = 0;
    bool quasar = false;
    int32_t quasarBagAmmo = 0;
    int32_t quasarMaxAmmo = 20;
    int32_t quasarClipAmmo = 3;
    int32_t quasarCurrAmmo = 0;
    float quasarSpeed = 0.9f;
    float quasarReloadSpeed = 0.55f;
    int32_t quasarTotalKill = 0;
    int32_t quasarTotalShoot = 0;
    int32_t quasarTotalHit = 0;
    int32_t quasarTotalMiss = 0;
    bool energyShot = false;
    float energyShotDmg = 35;
    bool breakMind = false;
    float breakMindTimer = 3;
    bool hellFire = false;
    float hellFireDmg = 20;
    // Saved in the "Level" element.
    GameType gameType = GameType::Hub;
    GameDifficult gameDifficult = GameDifficult::easy;
    std::string gameMode = "Campaign";
    // The handgun is owned from the start; never saved.
    bool gun = true;
    // Working state.
    std::string pendingRewardItem;  // item template name; empty: none
    std::vector<ScenarioLevelLoadData> scenarioLoadDatas;
    bool loadProcess = false;
    int32_t loadSlot = 0;
    std::vector<Color> loadColors;
    std::string savePathCheckpoint;
    std::string savePathCheckpointReserv;
    std::string savePath;
    std::string savePathReserv;
    std::string savePath2;
    std::string savePath2Reserv;
    std::string savePath3;
    std::string savePath3Reserv;
    std::string scenariosSavesFolderPath;
    bool ThisIsNewGame = false;
    Resolution startResolution;

    void Awake() override;
    void Start() override;

    // --- game state ---
    // Steps 1 to 3 of a new campaign (the main menu then loads "Level1New").
    void SetNewGameValues(GameDifficult difficulty);
    // The allowances, the hub credit bonus and the chosen stronger weapon back to a level's start.
    void ResetLevelAllowances();
    // Quality in tenths of the remembered resolution (6..10); above 8 forces anisotropic filtering.
    void SetResolution(float value);
    // A random point on the horizontal circle of `radius` around `centre`.
    Vec3 GetRadiusPosition(Vec3 centre, float radius);
    // Destroys the record's object at the end of the frame (the ways back to the main menu).
    static void DestroyRecord();
    // A fresh record as the main-menu scene holds one, for a scene started without passing the menu.
    static Provider* CreateFresh();

    // --- save slots ---
    // False when the slot could not be written; SaveFailed() has then told the listeners.
    bool SaveGame(int32_t slot);
    // Raised for every save that fails, so the player is told on screen (SaveFailureNotice).
    static Signal<const SaveFailure&>& SaveFailed();
    void LoadGame(int32_t slot, bool fromReserve);
    std::vector<LoadSlotData> GetLoadSlotsData();
    LoadSlotData GetSlotData(int32_t slot, bool fromReserve);
    bool CheckExistSaveFile(int32_t slot);
    bool GameHaveSaveFiles();
    // The main file is whole: more than one line, and it parses with every required attribute.
    bool CheckSaveFileIsNotBroken(int32_t slot);
    int32_t GetLastWriteSlotForContinue();
    std::string GetLocalizationLevelName(const std::string& sceneName);
    // Makes the slot whole again from whichever copy is readable (settings window). True only when
    // both copies are whole afterwards; otherwise `why` says what stood in the way.
    bool RepairSlot(int32_t slot, std::string& why);
    bool RepairSlot(int32_t slot);

    // --- scenario progress ---
    void SaveScenarioProgress(const std::string& sceneName);
    void LoadScenariosData();

    // The main file (or reserve copy) of a slot; empty for a slot outside 0..3.
    std::string SlotPath(int32_t slot, bool reserve);
    // Fills the save paths from the data folder (done at start; again if asked earlier).
    void ComputePaths();

  private:
    bool _pathsReady = false;
};

ASH_ENUM_NAMES(Provider::GameDifficult, {0, "easy"}, {1, "standart"}, {2, "hard"});
ASH_ENUM_NAMES(Provider::GameType, {0, "InGame"}, {1, "Hub"});

}  // namespace ash
