/*
 * Sells permanent upgrades, hands out per-level supplies and activates extras, one category panel
 * at a time. A purchase reads its price from the button's label, checks the balance and the
 * ladder, then changes Provider and the live objects together and refreshes the panels. That
 * refresh matters, because it writes the price that the next purchase will read. Weapon steps may
 * pass through a free-upgrade offer, which remembers the pending step in two strings until a
 * button is pressed. Opening pauses the level and closing resumes it, so the two must be paired.
 */
#include "progression/UpgradeWindow.h"

#include "flow/LevelEngine.h"
#include "flow/Vibration.h"
#include "hud/UI.h"
#include "localization/QARNLocalizator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Prefs.h"
#include "platform/core/Registry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "player/FirstPersonController.h"
#include "player/Handgun.h"
#include "player/PSI.h"
#include "player/Player.h"
#include "player/PlayerBlocks.h"
#include "progression/Supplies.h"
#include "progression/UpgradeLadders.h"
#include "progression/WindowText.h"
#include "state/Provider.h"
#include "platform/core/FieldTraitsJson.h"

#include <algorithm>
#include <cmath>

namespace ash {

namespace {

constexpr const char* kCategories[] = {"Status", "Weapons", "Psi", "Extras"};
// These names serve both as ladder keys and as child object names under the status panel, so a
// rename must cover both.
constexpr const char* kStatusPanels[] = {"Health", "Armor", "Mana", "Stamina"};
// Used as ladder keys, as child names in the menu and panels, and as the value of
// weaponForIncreasePower.
constexpr const char* kWeaponKeys[] = {"Pistol", "Shotgun", "Automat", "Plasmer", "Quasar"};
constexpr const char* kPsiPanels[] = {"EnergyShot", "Confusion", "HellFire"};
// Every weapon set is built with exactly these four kinds, which is why the loops below use the
// result of Kind without a null test. Button, slider and text names are also built from them.
constexpr const char* kKinds[] = {"Ammo", "Clip", "Reload", "Speed"};

void SetOutline(GameObject* go, bool on) {
    if (auto* o = go ? go->GetComponent<Outline>() : nullptr) o->SetEnabled(on);
}

// The live firearms a window key stands for: the shotgun key reaches both shotguns.
std::vector<Handgun*> LiveWeapons(const std::string& key) {
    std::vector<Handgun*> out;
    Player* p = Player::InstanceOrNull();
    const WeaponLadderSet* set = WeaponLadders(key);
    if (!p || !set) return out;
    // A firearm the player object does not have is skipped, so the list may be empty and callers
    // can simply loop over it.
    if (Handgun* h = p->WeaponComponent(set->object)) out.push_back(h);
    if (set->twin)
        if (Handgun* h = p->WeaponComponent(set->twin)) out.push_back(h);
    return out;
}

bool OwnsWeapon(const Provider& p, const std::string& key) {
    const WeaponLadderSet* set = WeaponLadders(key);
    // A block with a null owned pointer has no flag to check, and its firearm counts as owned from
    // the start.
    return set && (!set->block->owned || p.*(set->block->owned));
}

}  // namespace

// An empty window reference means this object is itself the part that is shown and hidden.
GameObject& UpgradeWindow::Window() {
    GameObject* w = window.get();
    return w ? *w : gameObject();
}

void UpgradeWindow::Play(const AudioClipRef& clip) {
    if (!clip) return;
    AudioSource* src = audioSource.get();
    // The window's own source is preferred and the player's is the substitute; with neither, the
    // sound is dropped.
    if (!src)
        if (Player* p = Player::InstanceOrNull()) src = p->audioSource.get();
    if (src) src->PlayOneShot(clip);
}

// Reads the price from the label that the Update methods wrote, so a panel must have been filled
// before anything on it can be bought. An absent button, absent text or non-numeric text gives no
// value, and callers then refuse the sale instead of treating it as free.
std::optional<int32_t> UpgradeWindow::PriceAt(GameObject* button) const {
    GameObject* price = button ? button->FindChild("Price") : nullptr;
    Text* t = price ? price->GetComponent<Text>() : nullptr;
    int value = 0;
    if (!t || !NumberFormat::ParseInt(t->text, value)) {
        Log::Error("[UpgradeWindow] the price of '{}' is not a whole number: '{}'",
                   button ? button->Path() : std::string("?"), t ? t->text : std::string());
        return std::nullopt;
    }
    return value;
}

// --- opening and closing ---

void UpgradeWindow::ShowWindow() {
    Window().SetActive(true);
    GameObject* w = &Window();
    SetLabelAt(w, "Menu/MENU/ButtonStatus/Text", QARNLocalizator::Text(271));
    SetLabelAt(w, "Menu/MENU/ButtonWeapons/Text", QARNLocalizator::Text(272));
    SetLabelAt(w, "Menu/MENU/ButtonPsi/Text", QARNLocalizator::Text(273));
    SetLabelAt(w, "Menu/MENU/ButtonExtras/Text", QARNLocalizator::Text(361));
    SetLabelAt(w, "HPRow/Label", QARNLocalizator::Text(240));
    SetLabelAt(w, "MPRow/Label", QARNLocalizator::Text(241));
    SetLabelAt(w, "ARMORRow/Label", QARNLocalizator::Text(242));
    UpdateStatus();
    UpdateStatusCategory();
    UpdateCurrency();
    // Fills and shows the remembered category. CloseWindow resets it to "Status", so a normal
    // reopening starts there.
    SwitchCategory(currCategory);
    // The window opens at once; its opening is over as soon as it is shown.
    CompleteShowWindow();
}

// Registered separately from ShowWindow, which calls it directly. The pause set here is lifted by
// CloseWindow.
void UpgradeWindow::CompleteShowWindow() {
    if (LevelEngine* level = LevelEngine::Instance()) level->SetPause(true);
}

void UpgradeWindow::CloseWindow() {
    if (LevelEngine* level = LevelEngine::Instance()) level->SetPause(false);
    Window().SetActive(false);
    if (UI* ui = UI::InstanceOrNull()) Play(ui->hideWindowSound);
    // Only the category is reset; currWeapon stays, so the weapons page comes back to the last
    // weapon viewed.
    currCategory = "Status";
    // These three popups are separate objects and are hidden explicitly, so that none is still up
    // when the window is opened again.
    if (GameObject* n = noNeedInformer.get()) n->SetActive(false);
    if (GameObject* offer = weaponFreeUpgradePanel.get()) offer->SetActive(false);
    if (GameObject* power = weaponPowerIncreasePanel.get()) power->SetActive(false);
    flow::VibrateShortly();
}

// Hides all the category panels first, then recolours the menu buttons, then fills and shows the
// chosen one. The panel is filled before it is shown, so it appears with current values. An
// unknown name ends with a warning and leaves currCategory as it was.
void UpgradeWindow::SwitchCategory(std::string name) {
    for (GameObject* p :
         {statusPanel.get(), weaponsPanel.get(), weaponsMenu.get(), psiPanel.get(), extrasPanel.get()})
        if (p) p->SetActive(false);
    GameObject* menu = Window().FindChild("Menu/MENU");
    for (const char* c : kCategories) {
        GameObject* b = menu ? menu->FindChild(std::string("Button") + c) : nullptr;
        const bool active = name == c;
        if (Image* img = b ? b->GetComponent<Image>() : nullptr)
            img->SetColor(active ? categoryButtonColorActive : categoryButtonColorNoActive);
        GameObject* fill = b ? b->FindChild("_active") : nullptr;
        if (Image* img = fill ? fill->GetComponent<Image>() : nullptr)
            img->SetColor(active ? categoryButtonColorActiveFill : categoryButtonColorNoActiveFill);
    }
    GameObject* shown = nullptr;
    if (name == "Status") {
        UpdateStatusCategory();
        shown = statusPanel.get();
    } else if (name == "Weapons") {
        UpdateWeaponsCategory();
        // Weapons is the one category made of two objects, the menu and the panel area, so the
        // menu is shown here and the panels below.
        if (GameObject* m = weaponsMenu.get()) m->SetActive(true);
        shown = weaponsPanel.get();
    } else if (name == "Psi") {
        UpdatePsiCategory();
        shown = psiPanel.get();
    } else if (name == "Extras") {
        UpdateExtrasCategory();
        shown = extrasPanel.get();
    } else {
        Log::Warn("[UpgradeWindow] there is no category '{}'", name);
        return;
    }
    currCategory = name;
    if (shown) shown->SetActive(true);
    Play(switchCategorySound);
}

// --- status ---

void UpgradeWindow::UpdateCurrency() {
    Provider* p = Provider::InstanceOrNull();
    if (!p) return;
    if (Text* t = creditText.get()) t->SetText(std::to_string(p->credit));
    if (Text* t = ZPointsText.get()) t->SetText(std::to_string(p->ZPoint));
}

void UpgradeWindow::UpdateStatus() {
    Player* pl = Player::InstanceOrNull();
    if (!pl) return;
    // Sets the fill as a fraction and writes the text to a sibling named after the slider, such as
    // "<slider name>_value" under the same parent.
    auto gauge = [](Slider* s, float v, float max, const std::string& text) {
        if (!s) return;
        // A maximum of 0 gives an empty gauge instead of a division by zero.
        s->SetValueWithoutNotify(max > 0 ? v / max : 0);
        if (GameObject* parent = s->gameObject().parent())
            SetTextAt(parent, s->gameObject().name + "_value", text);
    };
    gauge(hpSlider.get(), pl->hp, pl->maxHp,
          std::to_string(static_cast<int64_t>(pl->hp)) + "/" + NumberFormat::Format(pl->maxHp));
    // Energy is stored in tenths. With mp 57 and maxMp 70 the text is "5/7": the current value is
    // cut to whole units, while the fill still uses the exact ratio.
    gauge(mpSlider.get(), pl->mp, pl->maxMp,
          std::to_string(static_cast<int64_t>(pl->mp) / 10) + "/" + NumberFormat::Format(pl->maxMp / 10));
    gauge(armorSlider.get(), pl->armor, pl->maxArmor,
          std::to_string(static_cast<int64_t>(pl->armor)) + "/" + NumberFormat::Format(pl->maxArmor));
}

void UpgradeWindow::UpdateStatusCategory() {
    GameObject* panel = statusPanel.get();
    // A missing panel is passed on as null, and UpdateStatusParam ignores it.
    for (const char* key : kStatusPanels) UpdateStatusParam(panel ? panel->FindChild(key) : nullptr, key);
    UpdateStatusExtra();
}

// Shows one vital's ladder. With health at 140, two steps are bought, so two is passed to the
// indicators and the price becomes 3.
void UpgradeWindow::UpdateStatusParam(GameObject* panel, std::string param) {
    Provider* p = Provider::InstanceOrNull();
    const StatusLadder* ladder = StatusLadderFor(param);
    if (!panel || !p || !ladder) return;
    const int k = ladder->StepsBought(p->*(ladder->field));
    LightIndicators(panel->FindChild("StepsContainer"), k);
    SetTextAt(panel, "Descr", ladder->Description(p->*(ladder->field), CurrentLanguage()));
    GameObject* button = panel->FindChild("ButtonUpgrade");
    if (!button) return;
    // At the top the button is hidden and its old price text stays, which is why the purchase
    // checks the ladder again for itself.
    button->SetActive(k < ladder->steps);
    if (k < ladder->steps) SetTextAt(button, "Price", std::to_string(k + 1));
}

// Buys one step with Z points. Every refusal comes before the first change, so a failed purchase
// leaves the points, the saved field and the player untouched.
void UpgradeWindow::UpgradeButtonStatus(std::string param) {
    Provider* p = Provider::Instance();
    const StatusLadder* ladder = StatusLadderFor(param);
    GameObject* panel = statusPanel.get() ? statusPanel->FindChild(param) : nullptr;
    if (!p || !ladder || !panel) return;
    const std::optional<int32_t> cost = PriceAt(panel->FindChild("ButtonUpgrade"));
    if (!cost || p->ZPoint < *cost) return;
    const int k = ladder->StepsBought(p->*(ladder->field));
    if (k >= ladder->steps) return;  // at the top: nothing to sell
    // The saved field and the live maximum grow by the same amount instead of one being copied to
    // the other. The current health, armour or energy is not raised, so a full gauge is no longer
    // full after the purchase.
    p->*(ladder->field) += ladder->step;
    Player* pl = Player::InstanceOrNull();
    if (pl) {
        if (param == "Health") pl->maxHp += ladder->step;
        if (param == "Armor") pl->maxArmor += ladder->step;
        if (param == "Mana") pl->maxMp += ladder->step;
        if (param == "Stamina")
            if (FirstPersonController* fps = pl->fpsContoller.get()) fps->maxStamina += ladder->step;
    }
    p->ZPoint -= *cost;
    // Must run after the field has changed: it writes the next step's price, which the next press
    // reads.
    UpdateStatusCategory();
    UpdateStatus();
    UpdateCurrency();
    RefreshVitalsOnHud();
    Play(zPointBuySound);
    flow::VibrateShortly();
}

// The HUD keeps its own bars, so a new maximum has to be pushed to them as well as to this
// window's gauges.
void UpgradeWindow::RefreshVitalsOnHud() {
    Player* pl = Player::InstanceOrNull();
    UI* ui = UI::InstanceOrNull();
    if (!pl || !ui) return;
    ui->UpdateHealthBar(pl->hp, pl->maxHp);
    ui->UpdateEnergyBar(pl->mp, pl->maxMp);
    ui->UpdateArmorBar(pl->armor, pl->maxArmor);
}

namespace {
void ShowAllowance(GameObject* entry, const char* key) {
    const SupplyRule* rule = SupplyByUpgradeKey(key);
    Provider* p = Provider::InstanceOrNull();
    if (!entry || !rule || !p) return;
    const int32_t left = p->*(rule->allowance);
    // LIMIT follows the counter in both directions, so it disappears again when the allowance is
    // above 0. At 0 the count text is left as it was.
    SetShownAt(entry, "LIMIT", left <= 0);
    if (left > 0) SetTextAt(entry, "_count", AllowanceText(*rule, left));
}
}  // namespace

// These entries read the same counters as the recovery panel, so GetSuppliesReward refreshes both
// places after a grant.
void UpgradeWindow::UpdateStatusExtra() {
    GameObject* panel = statusPanel.get();
    if (!panel) return;
    ShowAllowance(panel->FindChild("EXTRA/BonusHealthButton"), "hp");
    ShowAllowance(panel->FindChild("EXTRA/BonusManaButton"), "mp");
    ShowAllowance(panel->FindChild("EXTRA/BonusArmorButton"), "armor");
}

void UpgradeWindow::UpdateStatusRecoveryPanel() {
    GameObject* panel = statusRecoveryPanel.get();
    if (!panel) return;
    ShowAllowance(panel->FindChild("Window/BonusHealthButton"), "hp");
    ShowAllowance(panel->FindChild("Window/BonusManaButton"), "mp");
    ShowAllowance(panel->FindChild("Window/BonusArmorButton"), "armor");
}

void UpgradeWindow::ShowStatusRecoveryPanel() {
    UpdateStatusRecoveryPanel();
    if (GameObject* panel = statusRecoveryPanel.get()) panel->SetActive(true);
}

void UpgradeWindow::HideStatusRecoveryPanel() {
    if (GameObject* panel = statusRecoveryPanel.get()) panel->SetActive(false);
    flow::VibrateShortly();
}

// Shared by the status page and the recovery panel, and limited to vitals: a rule with a weapon is
// turned away here and belongs to WeaponExtraButton.
void UpgradeWindow::Restore(const std::string& param) {
    Provider* p = Provider::Instance();
    const SupplyRule* rule = SupplyByUpgradeKey(param);
    if (!p || !rule || rule->weapon) return;
    // Checked ahead of the need test, so a spent supply gives no response, while a full vital with
    // allowance left raises the notice.
    if (p->*(rule->allowance) <= 0) return;
    if (SupplyNotNeeded(*rule)) {
        if (GameObject* n = noNeedInformer.get()) n->SetActive(true);
        return;
    }
    GetSuppliesReward(param);
    flow::VibrateShortly();
}

void UpgradeWindow::StatusExtraButton(std::string param) {
    Restore(param);
}

void UpgradeWindow::StatusRecoveryPanelClickRestore(std::string param) {
    Restore(param);
}

// The grant comes first, and a refusal leaves the display alone. It can also be called by name
// without Restore or WeaponExtraButton, and then nothing checks whether the supply is needed.
void UpgradeWindow::GetSuppliesReward(std::string param) {
    const SupplyRule* rule = SupplyByUpgradeKey(param);
    if (!rule || !GrantSupply(*rule)) return;
    if (!rule->weapon) {
        UpdateStatusExtra();
        UpdateStatus();
        UpdateStatusRecoveryPanel();
    } else {
        // Refreshes the weapon on view, whichever firearm the ammunition went to. Other panels are
        // filled when they are switched to.
        UpdateWeaponPanel(currWeapon);
    }
}

// --- weapons ---

void UpgradeWindow::UpdateWeaponsCategory() {
    Provider* p = Provider::InstanceOrNull();
    GameObject* menu = weaponsMenu.get();
    if (!p) return;
    for (const char* key : kWeaponKeys) {
        GameObject* entry = menu ? menu->FindChild(key) : nullptr;
        const bool owned = OwnsWeapon(*p, key);
        if (entry) entry->SetActive(owned);
        if (owned) UpdateWeaponMenu(key);
        // The mark is set for unowned entries too, but those are hidden along with their parent.
        if (entry) SetShownAt(entry, "UpgradeText", p->weaponForIncreasePower == key);
    }
    GameObject* panels = weaponsPanel.get();
    if (panels)
        for (const char* key : kWeaponKeys)
            if (GameObject* panel = panels->FindChild(key)) panel->SetActive(currWeapon == key);
    UpdateWeaponPanel(currWeapon);
}

void UpgradeWindow::UpdateWeaponMenu(std::string weapon) {
    Provider* p = Provider::InstanceOrNull();
    const WeaponLadderSet* set = WeaponLadders(weapon);
    GameObject* entry = weaponsMenu.get() ? weaponsMenu->FindChild(weapon) : nullptr;
    if (!p || !set || !entry) return;
    for (const char* kind : kKinds) {
        const WeaponLadder* ladder = set->Kind(kind);
        GameObject* s = entry->FindChild(std::string("Slider") + kind);
        if (Slider* slider = s ? s->GetComponent<Slider>() : nullptr) {
            // The slider counts steps and not raw values, so fire rate, whose numbers fall, still
            // fills upwards. Pistol ammo at 170 is step 2 of 3. A value off the ladder gives -1
            // and is shown as 0.
            slider->SetMaxValue(static_cast<float>(ladder->steps()));
            slider->SetValueWithoutNotify(static_cast<float>(std::max(0, ladder->StepOf(ladder->Get(*p)))));
        }
    }
}

// Fills one weapon's page from two sources: ladders and prices from the saved state, then
// ammunition counts and statistics from the live firearm. Without a live firearm the second group
// keeps its earlier text.
void UpgradeWindow::UpdateWeaponPanel(std::string weapon) {
    Provider* p = Provider::InstanceOrNull();
    const WeaponLadderSet* set = WeaponLadders(weapon);
    GameObject* panel = weaponsPanel.get() ? weaponsPanel->FindChild(weapon) : nullptr;
    if (!p || !set || !panel) return;
    const LanguageEngine::Language language = CurrentLanguage();
    for (const char* kind : kKinds) {
        const WeaponLadder* ladder = set->Kind(kind);
        const int step = ladder->StepOf(ladder->Get(*p));
        const std::string k = kind;
        // A value off the ladder is described as the first rung, while step itself keeps the -1 so
        // that the button below can be withheld.
        SetTextAt(panel, k + "Descr", ladder->Description(std::max(step, 0), language));
        LightIndicators(panel->FindChild(k + "Steps"), std::max(step, 0));
        GameObject* button = panel->FindChild("Button" + k + "Upgrade");
        if (!button) continue;
        // A value off the ladder cannot be stepped from: no button rather than a wrong step.
        const bool canStep = step >= 0 && step < ladder->steps();
        button->SetActive(canStep);
        // The last step costs more. Shotgun ammo at 80 is step 3 of 5 and costs 100; at 90 it is
        // step 4, the next one is the top, and it costs 150.
        if (canStep) SetTextAt(button, "Price", std::to_string(ladder->PriceOfNext(step)));
    }
    Player* pl = Player::InstanceOrNull();
    // Only the set's main firearm is read, so the shotgun page does not include the twin's counts
    // or statistics.
    Handgun* h = pl ? pl->WeaponComponent(set->object) : nullptr;
    if (h) {
        SetTextAt(panel, "Ammo/Count", std::to_string(h->currAmmo));
        SetTextAt(panel, "Ammo/Bag", std::to_string(h->bagAmmo));
        SetTextAt(panel, "STATISTICS/Data/kills/_value", std::to_string(h->totalKill));
        SetTextAt(panel, "STATISTICS/Data/shoot/_value", std::to_string(h->totalShoot));
        SetTextAt(panel, "STATISTICS/Data/hit/_value", std::to_string(h->totalHit));
        SetTextAt(panel, "STATISTICS/Data/miss/_value", std::to_string(h->totalMiss));
        // No shots gives 0 instead of a division by zero. The conversion to double avoids integer
        // division, and the result is cut, not rounded: 2 hits in 3 shots show as 66%.
        const int64_t accuracy =
            h->totalShoot > 0 ? static_cast<int64_t>(static_cast<double>(h->totalHit) / h->totalShoot * 100)
                              : 0;
        SetTextAt(panel, "STATISTICS/Data/accuracy/_value", std::to_string(accuracy) + "%");
    }
    std::string key = weapon;
    // The ladder keys are capitalised and the supply keys are lower case, so "Pistol" becomes
    // "pistol" here. The unsigned char parameter keeps std::tolower within the range it accepts.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    ShowAllowance(panel->FindChild("EXTRA/BonusAmmo"), key.c_str());
}

void UpgradeWindow::SwitchWeapon(std::string weapon) {
    // Choosing the weapon already on view does nothing, not even a sound, and an unknown key
    // cannot replace a valid selection.
    if (weapon == currWeapon || !WeaponLadders(weapon)) return;
    GameObject* menu = weaponsMenu.get();
    GameObject* panels = weaponsPanel.get();
    if (menu)
        for (const char* key : kWeaponKeys) SetOutline(menu->FindChild(key), false);
    // The new panel is filled while it is still hidden, then swapped in.
    UpdateWeaponPanel(weapon);
    if (panels) {
        // Still needs the old currWeapon to know which panel to hide, so the assignment must stay
        // below this block.
        SetShownAt(panels, currWeapon, false);
        SetShownAt(panels, weapon, true);
    }
    currWeapon = weapon;
    if (menu) SetOutline(menu->FindChild(weapon), true);
    Play(switchWeaponSound);
    flow::VibrateShortly();
}

// First stage of a weapon purchase. It checks that the step can be paid for, then either raises
// the offer or buys at once. Nothing is charged here; ApplyUpgrade repeats the checks, because
// time may pass while the offer is open.
void UpgradeWindow::ButtonUpgrade(const std::string& weapon, const std::string& param) {
    Provider* p = Provider::Instance();
    GameObject* panel = weaponsPanel.get() ? weaponsPanel->FindChild(weapon) : nullptr;
    if (!p || !panel) return;
    const std::optional<int32_t> cost = PriceAt(panel->FindChild("Button" + param + "Upgrade"));
    if (!cost || p->credit < *cost) return;
    if (CanShowFreeUpgradeWindow())
        ShowWeaponFreeUpgradeWindow("ApplyUpgrade" + weapon, param, *cost);
    else
        ApplyUpgrade(weapon, param, false);
    flow::VibrateShortly();
}

// Second stage, where the step is made. The price is read and compared with the credits in either
// case; freeUpgrade only skips the deduction.
void UpgradeWindow::ApplyUpgrade(const std::string& weapon, const std::string& param, bool freeUpgrade) {
    Provider* p = Provider::Instance();
    const WeaponLadderSet* set = WeaponLadders(weapon);
    const WeaponLadder* ladder = set ? set->Kind(param) : nullptr;
    GameObject* panel = weaponsPanel.get() ? weaponsPanel->FindChild(weapon) : nullptr;
    if (!p || !ladder || !panel) return;
    const std::optional<int32_t> cost = PriceAt(panel->FindChild("Button" + param + "Upgrade"));
    if (!cost || p->credit < *cost) return;
    const int step = ladder->StepOf(ladder->Get(*p));
    if (step < 0 || step >= ladder->steps()) return;  // off the ladder or at its top: no sale
    // The step + 1 index is in range because the top rung was turned away above. Clip for the
    // pistol at 11 is step 1, so the next value is values[2] = 13.
    const float next = ladder->values[static_cast<size_t>(step) + 1];
    ladder->Set(*p, next);
    // The saved value and every live firearm of the key receive the same number. For the shotgun
    // key that means both shotguns, which keeps the twin in line.
    for (Handgun* h : LiveWeapons(weapon)) ladder->SetLive(*h, next);
    if (!freeUpgrade) p->credit -= *cost;
    Play(creditBuySound);
    // Moves the sliders and rewrites the current weapon's prices for the next step.
    UpdateWeaponsCategory();
    UpdateCurrency();
    // Counts completed upgrades only, free ones included; a refused purchase returns earlier and
    // does not move the counter.
    AddFreeUpgradeWindowStep();
}

// The five button handlers fix the weapon and pass on the kind, such as "Ammo" or "Reload", from
// which the button's name is built.
void UpgradeWindow::ButtonUpgradePistol(std::string param) {
    ButtonUpgrade("Pistol", param);
}
void UpgradeWindow::ButtonUpgradeShotgun(std::string param) {
    ButtonUpgrade("Shotgun", param);
}
void UpgradeWindow::ButtonUpgradeAutomat(std::string param) {
    ButtonUpgrade("Automat", param);
}
void UpgradeWindow::ButtonUpgradePlasmer(std::string param) {
    ButtonUpgrade("Plasmer", param);
}
void UpgradeWindow::ButtonUpgradeQuasar(std::string param) {
    ButtonUpgrade("Quasar", param);
}
// These five carry the names that ButtonUpgrade composes, such as "ApplyUpgradePistol". The
// offer's two handlers do not look them up; they extract the weapon key and call ApplyUpgrade
// directly.
void UpgradeWindow::ApplyUpgradePistol(std::string param, bool freeUpgrade) {
    ApplyUpgrade("Pistol", param, freeUpgrade);
}
void UpgradeWindow::ApplyUpgradeShotgun(std::string param, bool freeUpgrade) {
    ApplyUpgrade("Shotgun", param, freeUpgrade);
}
void UpgradeWindow::ApplyUpgradeAutomat(std::string param, bool freeUpgrade) {
    ApplyUpgrade("Automat", param, freeUpgrade);
}
void UpgradeWindow::ApplyUpgradePlasmer(std::string param, bool freeUpgrade) {
    ApplyUpgrade("Plasmer", param, freeUpgrade);
}
void UpgradeWindow::ApplyUpgradeQuasar(std::string param, bool freeUpgrade) {
    ApplyUpgrade("Quasar", param, freeUpgrade);
}

// The offer appears only while the counter stands at 1.
bool UpgradeWindow::CanShowFreeUpgradeWindow() const {
    return Prefs::GetInt(kFreeStepPref, 0) == 1;
}

// The counter runs 0, 1, 2 and back to 0. Starting from 0, the first upgrade is bought directly,
// the second brings the offer and the third is direct again; then the cycle repeats, so the fifth
// is the next with an offer. It is kept in Prefs and not in Provider.
void UpgradeWindow::AddFreeUpgradeWindowStep() {
    const int v = Prefs::GetInt(kFreeStepPref, 0);
    Prefs::SetInt(kFreeStepPref, v >= 2 ? 0 : v + 1);
}

// Stores the pending step and shows the offer with its price. No purchase happens until one of the
// two click handlers reads the stored names.
void UpgradeWindow::ShowWeaponFreeUpgradeWindow(std::string upgradeMethodName, std::string param,
                                                int32_t price) {
    methodForUpgrade = std::move(upgradeMethodName);
    paramForWeaponUpgrade = std::move(param);
    GameObject* offer = weaponFreeUpgradePanel.get();
    // The weapon key is what follows the prefix, "Pistol" from "ApplyUpgradePistol", so this path
    // relies on a name that starts with it.
    if (!offer) {
        // Without the offer the step is bought as usual.
        ApplyUpgrade(methodForUpgrade.substr(std::string("ApplyUpgrade").size()), paramForWeaponUpgrade,
                     false);
        return;
    }
    SetTextAt(offer, "Window/ButtonCredit/Price", std::to_string(price));
    offer->SetActive(true);
}

namespace {
// The weapon key of a remembered "ApplyUpgrade<Weapon>", or empty for any other name.
std::string WeaponOfMethod(const std::string& method) {
    const std::string prefix = "ApplyUpgrade";
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    if (method.rfind(prefix, 0) != 0) return {};
    std::string key = method.substr(prefix.size());
    // The remainder must also be a known weapon key; an unknown one gives the same empty answer as
    // a wrong prefix.
    return WeaponLadders(key) ? key : std::string();
}
}  // namespace

// Takes the offer's paid option. The step is checked again in full by ApplyUpgrade, so it can
// still be refused.
void UpgradeWindow::WeaponFreeUpgradeWindowClickCredit() {
    if (GameObject* offer = weaponFreeUpgradePanel.get()) offer->SetActive(false);
    if (std::string key = WeaponOfMethod(methodForUpgrade); !key.empty())
        ApplyUpgrade(key, paramForWeaponUpgrade, false);
    // Forgetting the name makes a second press harmless: WeaponOfMethod then returns empty and no
    // further step is bought.
    methodForUpgrade.clear();
    flow::VibrateShortly();
}

// Takes the offer's free option: the same pending step, made without the deduction, and the name
// is forgotten afterwards in the same way.
void UpgradeWindow::ApplyWeaponUpgradeFree() {
    if (GameObject* offer = weaponFreeUpgradePanel.get()) offer->SetActive(false);
    if (std::string key = WeaponOfMethod(methodForUpgrade); !key.empty())
        ApplyUpgrade(key, paramForWeaponUpgrade, true);
    methodForUpgrade.clear();
    flow::VibrateShortly();
}

// The ammunition counterpart of Restore: it accepts only rules that name a weapon and follows the
// same order of allowance, need and grant.
void UpgradeWindow::WeaponExtraButton(std::string param) {
    Provider* p = Provider::Instance();
    const SupplyRule* rule = SupplyByUpgradeKey(param);
    if (!p || !rule || !rule->weapon) return;
    if (p->*(rule->allowance) <= 0) return;
    if (SupplyNotNeeded(*rule)) {
        if (GameObject* n = noNeedInformer.get()) n->SetActive(true);
        return;
    }
    GetSuppliesReward(param);
    flow::VibrateShortly();
}

// --- weapon power increase ---

void UpgradeWindow::ShowWeaponPowerIncreasePanel() {
    // The entries are set before the panel appears, so it opens with the current choice marked.
    UpdateWeaponPowerIncreasePanel();
    if (GameObject* panel = weaponPowerIncreasePanel.get()) panel->SetActive(true);
}

// Shows the owned weapons and marks the chosen one. An empty weaponForIncreasePower matches no
// key, so then no entry is outlined and no cancel button is shown.
void UpgradeWindow::UpdateWeaponPowerIncreasePanel() {
    Provider* p = Provider::InstanceOrNull();
    GameObject* list =
        weaponPowerIncreasePanel.get() ? weaponPowerIncreasePanel->FindChild("Window/Weapons") : nullptr;
    if (!p || !list) return;
    for (const char* key : kWeaponKeys) {
        GameObject* entry = list->FindChild(key);
        if (!entry) continue;
        entry->SetActive(OwnsWeapon(*p, key));
        const bool chosen = p->weaponForIncreasePower == key;
        SetOutline(entry, chosen);
        SetShownAt(entry, "UpgradeText", chosen);
        SetShownAt(entry, "ButtonCancel", chosen);
    }
}

void UpgradeWindow::SelectWeaponForPowerIncrease(std::string weapon) {
    Provider* p = Provider::Instance();
    // One weapon at a time may hold the bonus. While one is chosen, further picks are ignored
    // until ClearWeaponIncrease empties the name.
    if (!p || !p->weaponForIncreasePower.empty()) return;
    ApplyWeaponIncrease(weapon);
    flow::VibrateShortly();
}

// Does not look at an earlier choice; that rule is kept by SelectWeaponForPowerIncrease, so a
// direct caller must make sure that none is active. The shotgun key gives the bonus to both
// shotguns.
void UpgradeWindow::ApplyWeaponIncrease(std::string weapon) {
    Provider* p = Provider::Instance();
    if (!p) return;
    for (Handgun* h : LiveWeapons(weapon)) h->AddBonusShootPower();
    p->weaponForIncreasePower = weapon;
    UpdateWeaponPowerIncreasePanel();
    UpdateWeaponsCategory();
}

void UpgradeWindow::ClearWeaponIncrease() {
    Provider* p = Provider::Instance();
    if (!p) return;
    // The stored name is what finds the firearms, so their bonus must be removed before the name
    // is cleared. With nothing chosen the list is empty and the loop does nothing.
    for (Handgun* h : LiveWeapons(p->weaponForIncreasePower)) h->ClearBonusShootPower();
    p->weaponForIncreasePower.clear();
    UpdateWeaponPowerIncreasePanel();
    UpdateWeaponsCategory();
    flow::VibrateShortly();
}

// --- PSI ---

void UpgradeWindow::UpdatePsiCategory() {
    Provider* p = Provider::InstanceOrNull();
    GameObject* panel = psiPanel.get();
    if (!p || !panel) return;
    for (const char* key : kPsiPanels) {
        GameObject* sub = panel->FindChild(key);
        const PsiLadder* ladder = PsiLadderFor(key);
        UpdatePsiParam(sub, key);
        // An unowned power is filled in like the others but has its BlockPanel shown.
        if (sub && ladder) SetShownAt(sub, "BlockPanel", !(p->*(ladder->owned)));
    }
}

// Follows the same pattern as the status ladders: the next step costs the steps bought plus one.
// EnergyShot at 45 has one step, so its price is 2.
void UpgradeWindow::UpdatePsiParam(GameObject* panel, std::string psi) {
    Provider* p = Provider::InstanceOrNull();
    const PsiLadder* ladder = PsiLadderFor(psi);
    if (!panel || !p || !ladder) return;
    const float value = p->*(ladder->field);
    const int k = ladder->StepsBought(value);
    LightIndicators(panel->FindChild("StepsContainer"), k);
    SetTextAt(panel, "Descr", ladder->Description(value, CurrentLanguage()));
    GameObject* button = panel->FindChild("ButtonUpgrade");
    if (!button) return;
    button->SetActive(k < PsiLadder::kSteps);
    if (k < PsiLadder::kSteps) SetTextAt(button, "Price", std::to_string(k + 1));
}

// Buys one PSI step with Z points. As with the vitals, all refusals come before the first change.
void UpgradeWindow::UpgradeButtonPsi(std::string param) {
    Provider* p = Provider::Instance();
    const PsiLadder* ladder = PsiLadderFor(param);
    GameObject* panel = psiPanel.get() ? psiPanel->FindChild(param) : nullptr;
    if (!p || !ladder || !panel) return;
    const std::optional<int32_t> cost = PriceAt(panel->FindChild("ButtonUpgrade"));
    if (!cost || p->ZPoint < *cost) return;
    // A reference into Provider, so adding to it changes the saved value at once.
    float& value = p->*(ladder->field);
    if (ladder->StepsBought(value) >= PsiLadder::kSteps) return;
    // Must be taken before value changes, since the size of the step depends on the current rung.
    // EnergyShot at 55 gets 15; computed after the addition, 70 would give 10.
    const float delta = ladder->NextDelta(value);
    value += delta;
    // The live power grows by the same amount if a PSI instance exists; otherwise only the saved
    // value moves.
    if (PSI* psi = PSI::InstanceOrNull()) psi->*(ladder->live) += delta;
    p->ZPoint -= *cost;
    UpdatePsiCategory();
    UpdateCurrency();
    Play(zPointBuySound);
    flow::VibrateShortly();
}

// --- extras ---

void UpgradeWindow::UpdateExtrasCategory() {
    Provider* p = Provider::InstanceOrNull();
    GameObject* panel = extrasPanel.get();
    if (!p || !panel) return;
    // Each extra shows either its activate button or its active mark, chosen by one flag, so the
    // two are never set visible together.
    SetShownAt(panel, "WeaponsPack/ButtonActivate", !p->donatWeaponIsGet);
    SetShownAt(panel, "WeaponsPack/Active", p->donatWeaponIsGet);
    SetShownAt(panel, "InfinityAmmo/ButtonActivate", !p->infinityAmmoIsGet);
    SetShownAt(panel, "InfinityAmmo/Active", p->infinityAmmoIsGet);
}

// Writes the state as it stands, so both extras call it last, after their flags and other changes
// are made.
void UpgradeWindow::SaveToCheckpoint() {
    UI* ui = UI::InstanceOrNull();
    if (GameObject* notice = ui ? ui->checkpointNotification.get() : nullptr) notice->SetActive(true);
    if (Provider* p = Provider::Instance()) p->SaveGame(0);
}

void UpgradeWindow::ReceivedWeaponsPack() {
    Provider* p = Provider::Instance();
    // The flag makes the pack a one-time grant: a repeated call changes nothing, refills no bag
    // and saves nothing.
    if (!p || p->donatWeaponIsGet) return;
    if (UI* ui = UI::InstanceOrNull()) ui->ShowWeaponSwitchButtons();
    Player* pl = Player::InstanceOrNull();
    // Ownership is held twice, in the saved state and on the player, and both are set; without a
    // player only the saved state is.
    p->shotgun = p->redShotgun = p->automat = p->plasmer = p->quasar = true;
    if (pl) pl->shotgun = pl->redShotgun = pl->automat = pl->plasmer = pl->quasar = true;
    for (const WeaponBlock& b : kWeaponBlocks) {
        // The bag is filled to the current maximum, upgrades included. The live firearms take the
        // same number, so the saved and live bags agree.
        p->*b.bag = p->*b.max;
        if (!pl) continue;
        // A block without a second firearm has a null twin, which must be skipped before the name
        // is looked up.
        for (const char* name : {b.weapon, b.twin})
            if (Handgun* h = name ? pl->WeaponComponent(name) : nullptr) h->bagAmmo = p->*b.max;
    }
    p->donatWeaponIsGet = true;
    // Closing comes before the notification, so the pause is lifted and the HUD is no longer
    // behind this window when the message is shown.
    CloseWindow();
    if (UI* ui = UI::InstanceOrNull()) {
        ui->UpdateInventory();
        ui->ShowNotification("Вы получили набор оружия!", "You have received a weapons pack!",
                             "Du hast ein Waffenpaket erhalten!", "Vous avez reçu un pack d'armes !",
                             "¡Has recibido un paquete de armas!", "무기 팩을 받았습니다!");
    }
    SaveToCheckpoint();
}

// Grants the extra once. The flag is set before the save at the end so that the checkpoint
// includes it, and the player's weapons are switched over only if a player exists.
void UpgradeWindow::ReceivedInfinityAmmo() {
    Provider* p = Provider::Instance();
    if (!p || p->infinityAmmoIsGet) return;
    p->infinityAmmoIsGet = true;
    CloseWindow();
    if (Player* pl = Player::InstanceOrNull()) pl->SetInfinityAmmoForAllWeapons();
    SaveToCheckpoint();
}

// The four strings marked kRuntime are working state that the methods above change: the selected
// weapon and category and the pending free-upgrade step. Helpers that take a weapon or a key
// directly, such as ApplyUpgrade and Restore, are not registered and are reached through their
// named wrappers.
ASH_REGISTER(UpgradeWindow, Component) {
    t.Field("hpSlider", &UpgradeWindow::hpSlider);
    t.Field("mpSlider", &UpgradeWindow::mpSlider);
    t.Field("armorSlider", &UpgradeWindow::armorSlider);
    t.Field("creditText", &UpgradeWindow::creditText);
    t.Field("ZPointsText", &UpgradeWindow::ZPointsText);
    t.Field("categoryButtonColorActive", &UpgradeWindow::categoryButtonColorActive);
    t.Field("categoryButtonColorNoActive", &UpgradeWindow::categoryButtonColorNoActive);
    t.Field("categoryButtonColorActiveFill", &UpgradeWindow::categoryButtonColorActiveFill);
    t.Field("categoryButtonColorNoActiveFill", &UpgradeWindow::categoryButtonColorNoActiveFill);
    t.Field("noNeedInformer", &UpgradeWindow::noNeedInformer);
    t.Field("window", &UpgradeWindow::window);
    t.Field("statusPanel", &UpgradeWindow::statusPanel);
    t.Field("statusRecoveryPanel", &UpgradeWindow::statusRecoveryPanel);
    t.Field("weaponsPanel", &UpgradeWindow::weaponsPanel);
    t.Field("weaponsMenu", &UpgradeWindow::weaponsMenu);
    t.Field("weaponFreeUpgradePanel", &UpgradeWindow::weaponFreeUpgradePanel);
    t.Field("weaponPowerIncreasePanel", &UpgradeWindow::weaponPowerIncreasePanel);
    t.Field("psiPanel", &UpgradeWindow::psiPanel);
    t.Field("extrasPanel", &UpgradeWindow::extrasPanel);
    t.Field("switchCategorySound", &UpgradeWindow::switchCategorySound);
    t.Field("switchWeaponSound", &UpgradeWindow::switchWeaponSound);
    t.Field("creditBuySound", &UpgradeWindow::creditBuySound);
    t.Field("zPointBuySound", &UpgradeWindow::zPointBuySound);
    t.Field("audioSource", &UpgradeWindow::audioSource);
    t.Field("currWeapon", &UpgradeWindow::currWeapon, kRuntime);
    t.Field("methodForUpgrade", &UpgradeWindow::methodForUpgrade, kRuntime);
    t.Field("paramForWeaponUpgrade", &UpgradeWindow::paramForWeaponUpgrade, kRuntime);
    t.Field("currCategory", &UpgradeWindow::currCategory, kRuntime);
    t.Method("ShowWindow", &UpgradeWindow::ShowWindow);
    t.Method("CompleteShowWindow", &UpgradeWindow::CompleteShowWindow);
    t.Method("CloseWindow", &UpgradeWindow::CloseWindow);
    t.Method("SwitchCategory", &UpgradeWindow::SwitchCategory);
    t.Method("UpdateStatus", &UpgradeWindow::UpdateStatus);
    t.Method("UpdateCurrency", &UpgradeWindow::UpdateCurrency);
    t.Method("UpdateStatusCategory", &UpgradeWindow::UpdateStatusCategory);
    t.Method("UpdateStatusExtra", &UpgradeWindow::UpdateStatusExtra);
    t.Method("UpgradeButtonStatus", &UpgradeWindow::UpgradeButtonStatus);
    t.Method("StatusExtraButton", &UpgradeWindow::StatusExtraButton);
    t.Method("StatusRecoveryPanelClickRestore", &UpgradeWindow::StatusRecoveryPanelClickRestore);
    t.Method("ShowStatusRecoveryPanel", &UpgradeWindow::ShowStatusRecoveryPanel);
    t.Method("UpdateStatusRecoveryPanel", &UpgradeWindow::UpdateStatusRecoveryPanel);
    t.Method("HideStatusRecoveryPanel", &UpgradeWindow::HideStatusRecoveryPanel);
    t.Method("UpdateWeaponsCategory", &UpgradeWindow::UpdateWeaponsCategory);
    t.Method("UpdateWeaponMenu", &UpgradeWindow::UpdateWeaponMenu);
    t.Method("UpdateWeaponPanel", &UpgradeWindow::UpdateWeaponPanel);
    t.Method("SwitchWeapon", &UpgradeWindow::SwitchWeapon);
    t.Method("ButtonUpgradePistol", &UpgradeWindow::ButtonUpgradePistol);
    t.Method("ButtonUpgradeShotgun", &UpgradeWindow::ButtonUpgradeShotgun);
    t.Method("ButtonUpgradeAutomat", &UpgradeWindow::ButtonUpgradeAutomat);
    t.Method("ButtonUpgradePlasmer", &UpgradeWindow::ButtonUpgradePlasmer);
    t.Method("ButtonUpgradeQuasar", &UpgradeWindow::ButtonUpgradeQuasar);
    t.Method("ApplyUpgradePistol", &UpgradeWindow::ApplyUpgradePistol);
    t.Method("ApplyUpgradeShotgun", &UpgradeWindow::ApplyUpgradeShotgun);
    t.Method("ApplyUpgradeAutomat", &UpgradeWindow::ApplyUpgradeAutomat);
    t.Method("ApplyUpgradePlasmer", &UpgradeWindow::ApplyUpgradePlasmer);
    t.Method("ApplyUpgradeQuasar", &UpgradeWindow::ApplyUpgradeQuasar);
    t.Method("CanShowFreeUpgradeWindow", &UpgradeWindow::CanShowFreeUpgradeWindow);
    t.Method("AddFreeUpgradeWindowStep", &UpgradeWindow::AddFreeUpgradeWindowStep);
    t.Method("ShowWeaponFreeUpgradeWindow", &UpgradeWindow::ShowWeaponFreeUpgradeWindow);
    t.Method("WeaponFreeUpgradeWindowClickCredit", &UpgradeWindow::WeaponFreeUpgradeWindowClickCredit);
    t.Method("ApplyWeaponUpgradeFree", &UpgradeWindow::ApplyWeaponUpgradeFree);
    t.Method("WeaponExtraButton", &UpgradeWindow::WeaponExtraButton);
    t.Method("GetSuppliesReward", &UpgradeWindow::GetSuppliesReward);
    t.Method("ShowWeaponPowerIncreasePanel", &UpgradeWindow::ShowWeaponPowerIncreasePanel);
    t.Method("UpdateWeaponPowerIncreasePanel", &UpgradeWindow::UpdateWeaponPowerIncreasePanel);
    t.Method("SelectWeaponForPowerIncrease", &UpgradeWindow::SelectWeaponForPowerIncrease);
    t.Method("ApplyWeaponIncrease", &UpgradeWindow::ApplyWeaponIncrease);
    t.Method("ClearWeaponIncrease", &UpgradeWindow::ClearWeaponIncrease);
    t.Method("UpdatePsiCategory", &UpgradeWindow::UpdatePsiCategory);
    t.Method("UpgradeButtonPsi", &UpgradeWindow::UpgradeButtonPsi);
    t.Method("UpdateExtrasCategory", &UpgradeWindow::UpdateExtrasCategory);
    t.Method("ReceivedWeaponsPack", &UpgradeWindow::ReceivedWeaponsPack);
    t.Method("ReceivedInfinityAmmo", &UpgradeWindow::ReceivedInfinityAmmo);
}

}  // namespace ash
