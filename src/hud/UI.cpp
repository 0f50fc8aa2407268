/*
 * Runs the in-game HUD: buttons and game objects call its handlers, which pass the request to the
 * player, weapon, PSI, provider or level and write the outcome into named children of the HUD
 * object. Awake fills empty widget references by path and Start sets the first gauge values. From
 * then on Update moves the stamina bar, the reload gauge and the resurrection count, and the rest
 * changes only when called. BindController supplies the shoot, PSI, run and reload widgets, so
 * their handlers find nothing to act on until a layout is bound. The closing block registers
 * members under string names.
 */
#include "hud/UI.h"

#include "flow/LevelEngine.h"
#include "flow/Vibration.h"
#include "hud/EditInterfaceScreen.h"
#include "hud/GameMenu.h"
#include "hud/MapCamera.h"
#include "hud/ViewTouchPanel.h"
#include "localization/LanguageEngine.h"
#include "localization/QARNLocalizator.h"
#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/content/Content.h"
#include "platform/content/SceneManager.h"
#include "platform/core/CallList.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Registry.h"
#include "platform/device/Analytics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Selectable.h"
#include "player/FirstPersonController.h"
#include "player/Handgun.h"
#include "player/PSI.h"
#include "player/Player.h"
#include "progression/AchievementNotices.h"
#include "state/Provider.h"
#include "state/StateHooks.h"
#include "world/ItemChest.h"

#include <algorithm>
#include <cmath>

namespace ash {

namespace {
// Gives null both when there is no player and when the player holds no weapon component, so
// callers need a single test.
Handgun* WeaponInHand() {
    Player* p = Player::InstanceOrNull();
    return p ? p->activeWeaponComponent.get() : nullptr;
}
// Changes only the interactable flag; the object's active state is untouched, and an object
// without a Selectable is passed over.
void SetUsable(GameObject* go, bool usable) {
    if (!go) return;
    if (auto* b = go->GetComponent<Selectable>()) b->SetInteractable(usable);
}
// A null root, a missing child and a child lacking the component all give null, so the call can
// stand directly in an if.
template <class T>
T* ComponentAt(const GameObject* root, const char* path) {
    GameObject* go = root ? root->FindChild(path) : nullptr;
    return go ? go->GetComponent<T>() : nullptr;
}
// The range is set to 0..1 on each call, so the slider holds a fraction whatever range the scene
// gave it. 30 of 120 gives 0.25, 150 of 120 is held at 1, and a max of zero or less gives 0
// instead of a division by zero.
void SetSliderFraction(Slider* s, float value, float max) {
    if (!s) return;
    s->SetMinValue(0);
    s->SetMaxValue(1);
    s->SetValueWithoutNotify(max > 0 ? std::clamp(value / max, 0.f, 1.f) : 0.f);
}
// The sound needs an AudioSource on the HUD object itself; with no source or no clip the call is
// silent.
void PlayOnce(const GameObject& hud, const AudioClipRef& clip) {
    if (!clip) return;
    if (auto* src = hud.GetComponent<AudioSource>()) src->PlayOneShot(clip);
}
// Shows a flash and plays its animation from the start (the clip hides it at its end).
void Flash(GameObject* fx) {
    if (!fx) return;
    // The clip switched the object off at the end of its last run, so it has to be activated again
    // before each play.
    fx->SetActive(true);
    if (auto* anim = fx->GetComponent<Animation>()) {
        anim->Stop();
        anim->Play();
    }
}
}  // namespace

// Looks the path up anew on each call and keeps nothing, so a child swapped at run time is found
// correctly. Gives null for an unknown path.
GameObject* UI::Child(const char* path) const {
    return gameObject().FindChild(path);
}

// A missing child or one without a Text is skipped silently, so labels that a scene leaves out
// need no check by the caller.
void UI::SetChildText(const char* path, const std::string& text) const {
    if (Text* t = ComponentAt<Text>(&gameObject(), path)) t->SetText(text);
}

void UI::SetChildActive(const char* path, bool active) const {
    if (GameObject* go = Child(path)) go->SetActive(active);
}

// ---- creation and the frame ---------------------------------------------------------------

void UI::Awake() {
    // The lambda holds this, so the connection is stored and cut in OnDestroy. Otherwise an
    // achievement reported later would call into a destroyed HUD.
    noticeConnection_ = AchievementNotices::Unblocked().Connect(
        [this](const Achievement& a) { ShowUnblockedAchievementNotification(a); });
    // Fills only empty references: a widget that was already assigned wins over the one at the
    // path.
    auto bind = [this]<class T>(const char* path, Ref<T>& ref) {
        if (!ref)
            if (T* c = ComponentAt<T>(&gameObject(), path)) ref = c;
    };
    bind("PlayerStatus/HealthBar", healthBar);
    bind("PlayerStatus/EnergyBar", energyBar);
    bind("PlayerStatus/ArmorBar", armorBar);
    bind("PlayerStatus/StaminaBar", staminaBar);
    bind("MoveJoystick", moveJoystick);
    bind("FloatingMoveJoystick", floatingMoveJoystick);
    bind("ViewTouchField", viewTouchField);
    bind("MapUI/AutoHeight", autoHeightMapToggle);
    bind("MapUI/HeightSlider", mapHeightSlider);
    // Same rule for plain objects. A path that is not found leaves the reference null, which the
    // methods using these fields test for.
    auto child = [this](const char* path, Ref<GameObject>& ref) {
        if (!ref) ref = Child(path);
    };
    child("MenuWindow", menuWindow);
    child("ItemSelector", itemSelectorWindow);
    child("NotificationPanel", notificationPanel);
    child("AchievementNotifications", achievementNotificationContainer);
    child("PickupNotifications", pickupNotificationPanel);
    child("MapUI", mapUI);
}

void UI::Start() {
    if (!player) player = GameObject::Find("/Player");
    // The controller comes from the player found just above, so without a player it stays null and
    // TickStamina returns early.
    if (GameObject* p = player.get(); p && !playerController)
        playerController = p->GetComponent<FirstPersonController>();
    // The touch zones are drawn only when the player asks to see them; they take touches either way.
    Color zone = Prefs::GetInt("ViewField", 0) == 1 ? Color{0, 0, 0, 0.5f} : Color{0, 0, 0, 0};
    // The colour is half-opaque black for a stored 1 and fully transparent for any other value,
    // including the default 0 of a key that was never written.
    for (const char* name : {"FloatingMoveJoystick", "ViewTouchField"})
        if (Image* img = ComponentAt<Image>(&gameObject(), name)) img->SetColor(zone);
    // The gauges start from the player as it is; every later change is pushed by the player.
    if (Player* p = player ? player->GetComponent<Player>() : nullptr) {
        // Going through the regular update methods gives the first values the same rounding and
        // the same hiding of an empty armor bar as later changes.
        UpdateHealthBar(p->hp, p->maxHp);
        UpdateEnergyBar(p->mp, p->maxMp);
        UpdateArmorBar(p->armor, p->maxArmor);
    }
    // The editor is asked to load only if a layout was stored; otherwise the controls keep their
    // places from the scene.
    if (!Prefs::GetString(EditInterfaceScreen::kPrefKey).empty())
        if (auto* editor = ComponentAt<EditInterfaceScreen>(&gameObject(), "EDIT_INTERFACE_WINDOW"))
            editor->LoadInterface();
}

void UI::OnDestroy() {
    noticeConnection_.Disconnect();
}

// Stamina is read from the controller every frame, while health, energy and armor arrive through
// their update methods. The bar shows only below the maximum: 80 of 100 shows it, and it
// disappears once 100 is reached.
void UI::TickStamina() {
    Slider* bar = staminaBar.get();
    FirstPersonController* fps = playerController.get();
    if (!bar || !fps) return;
    bool tired = fps->stamina < fps->maxStamina;
    bar->gameObject().SetActive(tired);
    if (tired) {
        // This slider runs in stamina units and not as a fraction. The maximum is written each
        // frame, so a changed maxStamina takes effect at once.
        bar->SetMinValue(0);
        bar->SetMaxValue(fps->maxStamina);
        bar->SetValueWithoutNotify(fps->stamina);
    }
}

// Does nothing until ResurrectPanelStartTimer raises the flag, then counts down once per Update
// and ends in ResurrectPanelRESURRECT.
void UI::TickResurrection() {
    if (!_resurrectTimerWork) return;
    if (_resurrectTimer > 0) {
        // Game time is stopped while the offer is up: the count runs on real time.
        _resurrectTimer -= Time::unscaledDeltaTime();
        // Whole seconds left, counted up: 3, 2, 1, never 0 on screen.
        int shown = std::max(1, static_cast<int>(std::floor(_resurrectTimer + 1)));
        // For a count of 3 seconds, 2.4 left shows floor(3.4) = 3 and 0.5 left shows 1. Exactly 3
        // left, as in a frame with no elapsed time, would give 4 and is held to 3 here.
        shown = std::min(shown, static_cast<int>(kResurrectSeconds));
        SetChildText("ResurrectPanel/TIMER/_time", std::to_string(shown));
    }
    // Tested after the subtraction, so the return happens in the same frame in which the time runs
    // out.
    if (_resurrectTimer <= 0) {
        // Lowered before the call, so the next frame cannot finish the count a second time.
        _resurrectTimerWork = false;
        ResurrectPanelRESURRECT();
    }
}

void UI::Update() {
    TickStamina();
    // The slider itself stores the progress. It advances on scaled time, so unlike the
    // resurrection count it stands still while the time scale is 0. Reaching the end does not stop
    // it; HideReloadingSlider does.
    if (Slider* s = reloadSlider.get(); s && _reloading)
        s->SetValueWithoutNotify(s->value() + _reloadSpeed * Time::deltaTime());
    TickResurrection();
}

// ---- controls ------------------------------------------------------------------------------

void UI::BindController(GameObject* layout) {
    // Switches the HUD to another control layout. Every reference below is overwritten, so a
    // widget the new layout lacks, or a null layout, leaves null instead of a reference into the
    // old layout.
    controller = layout;
    auto child = [layout](const char* name) { return layout ? layout->FindChild(name) : nullptr; };
    mainShootButton = child("ShootButton");
    secondShootButton = child("ShootButton2");
    psiButton = child("PsiButton");
    runButton = child("RunButton");
    GameObject* slider = child("ReloadSlider");
    reloadSlider = slider ? slider->GetComponent<Slider>() : nullptr;
}

// Begins holding fire; ShootButtonUp must follow to end it. The weapon is looked up at each press,
// so the call goes to the one in hand at that moment.
void UI::ShootButtonDown() {
    flow::VibrateShortly();
    if (Handgun* h = WeaponInHand()) h->Shooting(true);
    // The pressed look is a child object of the button and appears even when there is no weapon to
    // fire.
    if (GameObject* b = mainShootButton.get())
        if (GameObject* pressed = b->FindChild("Pressed")) pressed->SetActive(true);
}

// Ends what ShootButtonDown began, both the weapon's shooting state and the pressed look.
void UI::ShootButtonUp() {
    if (Handgun* h = WeaponInHand()) h->Shooting(false);
    if (GameObject* b = mainShootButton.get())
        if (GameObject* pressed = b->FindChild("Pressed")) pressed->SetActive(false);
}

// Makes the same weapon call as the first button. Only the Pressed child differs, so the look
// changes on the button that was touched.
void UI::ShootButtonDownSecond() {
    flow::VibrateShortly();
    if (Handgun* h = WeaponInHand()) h->Shooting(true);
    if (GameObject* b = secondShootButton.get())
        if (GameObject* pressed = b->FindChild("Pressed")) pressed->SetActive(true);
}

void UI::ShootButtonUpSecond() {
    if (Handgun* h = WeaponInHand()) h->Shooting(false);
    if (GameObject* b = secondShootButton.get())
        if (GameObject* pressed = b->FindChild("Pressed")) pressed->SetActive(false);
}

// One Shoot call, without the held state or the pressed look that ShootButtonDown sets.
void UI::ShootButton() {
    if (Handgun* h = WeaponInHand()) h->Shoot();
}

// A drag that starts on a shoot button is handed to the view panel, so one finger can hold fire
// and turn the view.
void UI::ShootButtonDrag(PointerEventData& data) {
    if (ViewTouchPanel* look = viewTouchField.get()) look->ForwardDrag(data);
}

void UI::ReloadButton() {
    if (Handgun* h = WeaponInHand()) h->ReloadWeapon();
}

// Both buttons fire the same weapon, so they are enabled and disabled together.
void UI::SetShootButtonsInteractable(bool usable) {
    SetUsable(mainShootButton.get(), usable);
    SetUsable(secondShootButton.get(), usable);
}

// Only starts the gauge: Update advances it until HideReloadingSlider is called. With a clip
// length of 2 and a speed of 2 the range is 0..2 and the value grows by 2 a second, so it is full
// after 1 second.
void UI::ShowReloadingSlider(float speed, float clipLength) {
    Slider* s = reloadSlider.get();
    if (!s) return;
    s->gameObject().SetActive(true);
    // The gauge fills in length / speed seconds, in step with the reload animation.
    s->SetMinValue(0);
    // A length of zero or less becomes 1, because a range from 0 to 0 would leave nothing to fill.
    s->SetMaxValue(clipLength > 0 ? clipLength : 1);
    s->SetValueWithoutNotify(0);
    _reloadSpeed = speed;
    _reloading = true;
}

void UI::HideReloadingSlider() {
    // Lowered even when no slider is bound, so one bound later does not begin to move by itself.
    _reloading = false;
    if (Slider* s = reloadSlider.get()) {
        s->SetValueWithoutNotify(0);
        s->gameObject().SetActive(false);
    }
}

// Mixes the two colours channel by channel, alpha included. With red 1 for empty and 0 for full, a
// fraction of 0.25 gives 1 + (0 - 1) * 0.25 = 0.75. Clamping keeps a count above the clip size at
// the full colour.
Color UI::AmmoColor(float fraction) const {
    float t = std::clamp(fraction, 0.f, 1.f);
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {mix(emptyAmmoColor.r, fullAmmoColor.r), mix(emptyAmmoColor.g, fullAmmoColor.g),
            mix(emptyAmmoColor.b, fullAmmoColor.b), mix(emptyAmmoColor.a, fullAmmoColor.a)};
}

// Feeds two optional gauges below the first shoot button, a slider and a filled image, and each is
// updated only if the layout has it. 6 rounds in a clip of 24 give a fraction of 0.25 for both.
void UI::UpdateMainShootButtonInfo(int32_t currAmmo, int32_t clipAmmo) {
    GameObject* b = mainShootButton.get();
    if (!b) return;
    // A clip of no capacity reads as empty rather than dividing by zero.
    float fraction = clipAmmo > 0 ? static_cast<float>(currAmmo) / static_cast<float>(clipAmmo) : 0.f;
    if (Slider* s = ComponentAt<Slider>(b, "AmmoSlider")) {
        s->SetMinValue(0);
        s->SetMaxValue(1);
        s->SetValueWithoutNotify(std::clamp(fraction, 0.f, 1.f));
    }
    // The raw fraction can be passed here, since AmmoColor clamps it itself.
    if (Image* fill = ComponentAt<Image>(b, "AmmoSlider/Fill Area/Fill")) fill->SetColor(AmmoColor(fraction));
    if (Image* img = ComponentAt<Image>(b, "ClipGauge")) {
        img->SetFillAmount(std::clamp(fraction, 0.f, 1.f));
        img->SetColor(AmmoColor(fraction));
    }
}

// Colours only the image that activeAim refers to at the moment; while none is set, both aim
// methods do nothing.
void UI::AimToRed() {
    if (Image* a = activeAim.get()) a->SetColor(Color::Red());
}

void UI::AimToWhite() {
    if (Image* a = activeAim.get()) a->SetColor(Color::White());
}

// ---- weapon and PSI panel --------------------------------------------------------------------

void UI::ChangeWeapon(std::string name) {
    if (Player* p = Player::Instance()) p->ChangeWeapon(name);
    // ShowInventory is a toggle, so picking a weapon from the open panel closes it. The same holds
    // for ChangePSI.
    ShowInventory();
}

void UI::ChangePSI(std::string name) {
    if (PSI* psi = PSI::Instance()) psi->ChangePSI(name);
    ShowInventory();
}

// The panel's own active flag decides between opening and closing, so there is no second variable
// to keep in step. The button's _active marker follows the same result.
void UI::ShowInventory() {
    GameObject* inv = Child("WeaponInventory");
    if (!inv) return;
    bool open = !inv->activeSelf();
    inv->SetActive(open);
    SetChildActive("ButtonInventory/_active", open);
    // After showing it: the firearms write their counts only into a panel on screen.
    if (open) UpdateInventory();
    flow::VibrateShortly();
}

// Sets the weapon buttons first and the PSI buttons second. The first half needs only a player and
// the panel, so it is complete even when the early return for a missing PSI or PsiContent is
// taken.
void UI::UpdateInventory() {
    Player* p = Player::InstanceOrNull();
    GameObject* inv = Child("WeaponInventory");
    if (!p || !inv) return;
    for (const char* name : Player::kWeaponNames) {
        GameObject* b = inv->FindChild(std::string("Button") + name);
        // With the red shotgun owned the plain one's button gives way to it (one shared pool).
        bool owned = p->Owns(name);
        // Written for both outcomes, so a button also goes away when its weapon stops counting as
        // owned.
        if (b) b->SetActive(owned);
        // Independent of the button test above: an owned weapon refreshes its count even if the
        // panel has no button for it.
        if (Handgun* h = p->WeaponComponent(name); h && owned) h->RefreshAmmoDisplay();
    }
    PSI* psi = PSI::InstanceOrNull();
    GameObject* content = inv->FindChild("PsiContent");
    if (!psi || !content) return;
    bool any = false;
    for (auto [owned, button] :
         {std::pair{psi->energyShot, "ButtonEnergyShot"}, std::pair{psi->breakMind, "ButtonBreakMind"},
          std::pair{psi->hellfire, "ButtonHellFire"}}) {
        // A power the player does not have is skipped, which leaves its button in the state it
        // already had.
        if (!owned) continue;
        any = true;
        if (GameObject* b = content->FindChild(button)) b->SetActive(true);
    }
    // One owned power is enough to show the whole PSI block; with none, the block is not touched.
    if (any) content->SetActive(true);
}

// Offers the panel button together with next and previous, while ShowInventoryButton turns on the
// panel button alone.
void UI::ShowWeaponSwitchButtons() {
    for (const char* name : {"ButtonInventory", "ButtonWeaponNext", "ButtonWeaponPrevious"})
        SetChildActive(name, true);
}

void UI::ShowInventoryButton() {
    SetChildActive("ButtonInventory", true);
}

void UI::ButtonNextWeapon() {
    if (Player* p = Player::Instance()) p->ChangeWeaponNext();
    flow::VibrateShortly();
}

void UI::ButtonPreviousWeapon() {
    if (Player* p = Player::Instance()) p->ChangeWeaponPrevious();
    flow::VibrateShortly();
}

void UI::RotateButton() {
    flow::VibrateShortly();
    if (Player* p = Player::Instance()) p->Rotate();
}

// ---- vitals --------------------------------------------------------------------------------

void UI::UpdateHealthBar(float hp, float maxHp) {
    SetSliderFraction(healthBar.get(), hp, maxHp);
    // Rounded up, so a last sliver of health does not read as zero: 0.3 shows 1, while 0 and
    // anything below show 0.
    SetChildText("PlayerStatus/HealthBar/Value",
                 std::to_string(static_cast<int>(std::ceil(std::max(0.f, hp)))));
}

void UI::UpdateEnergyBar(float mp, float maxMp) {
    // The bar takes the exact share, while the number below counts full tens only: 37 energy shows
    // 3 and 9 shows 0.
    SetSliderFraction(energyBar.get(), mp, maxMp);
    // Energy shows in points of ten: one point is one cast.
    SetChildText("PlayerStatus/EnergyBar/Value",
                 std::to_string(static_cast<int>(std::floor(std::max(0.f, mp) / 10.f))));
}

void UI::UpdateArmorBar(float armor, float maxArmor) {
    SetSliderFraction(armorBar.get(), armor, maxArmor);
    // With no armor the whole bar is hidden, and the Value text goes with it as its child. The
    // text is still written, so it is right when the bar returns.
    if (Slider* s = armorBar.get()) s->gameObject().SetActive(armor > 0);
    SetChildText("PlayerStatus/ArmorBar/Value",
                 std::to_string(static_cast<int>(std::ceil(std::max(0.f, armor)))));
}

void UI::PsiButtonEnable() {
    SetUsable(psiButton.get(), true);
}

void UI::PsiButtonDisable() {
    SetUsable(psiButton.get(), false);
}

void UI::PsiButton() {
    UsePsi();
}

// The action itself, registered under its own name as well, so it can be triggered without the PSI
// button.
void UI::UsePsi() {
    if (PSI* psi = PSI::Instance()) psi->UsePSI();
}

void UI::ShowHitFX() {
    Flash(Child("HitFX"));
}

// ---- rescue buttons ------------------------------------------------------------------------

std::string UI::AllowanceLabel(int32_t left, int32_t of) {
    // With 2 left of 3 the localized word is followed by ": 2/3". A negative remainder is shown as
    // 0, while the total is printed as passed.
    return QARNLocalizator::Text(11) + ": " + std::to_string(std::max(0, left)) + "/" + std::to_string(of);
}

// With nothing left of the allowance the button is not offered at all. The count is written first,
// so the button appears with the current number.
void UI::ShowBonusHealthButton() {
    Provider* p = Provider::Instance();
    if (!p || p->healthBonusLimit <= 0) return;
    SetChildText("BonusHealthButton/_count", AllowanceLabel(p->healthBonusLimit, kHealthAllowance));
    SetChildActive("BonusHealthButton", true);
}

void UI::HideHealthBonusButton() {
    SetChildActive("BonusHealthButton", false);
}

void UI::ClickBonusHealthButton() {
    Provider* p = Provider::Instance();
    // The upgrade window spends the same allowance: an exhausted one gives nothing.
    if (!p || p->healthBonusLimit <= 0) {
        HideHealthBonusButton();
        return;
    }
    // The test above guarantees at least 1 here, so the count cannot fall below zero.
    --p->healthBonusLimit;
    if (Player* pl = Player::Instance()) pl->ChangeHealth(30);
    Flash(Child("HP_FX"));
    // One offer is good for one use; ShowBonusHealthButton has to be called again for the next.
    HideHealthBonusButton();
    flow::VibrateShortly();
    Analytics::Report("Get Bonus Health");
}

// Works like the health offer but draws on its own allowance, so using one does not reduce the
// other.
void UI::ShowBonusAmmoButton() {
    Provider* p = Provider::Instance();
    if (!p || p->ammoBonusLimit <= 0) return;
    SetChildText("BonusPistolAmmoButton/_count", AllowanceLabel(p->ammoBonusLimit, kAmmoAllowance));
    SetChildActive("BonusPistolAmmoButton", true);
}

void UI::HideBonusAmmoButton() {
    SetChildActive("BonusPistolAmmoButton", false);
}

void UI::ClickBonusAmmoButton() {
    Provider* p = Provider::Instance();
    if (!p || p->ammoBonusLimit <= 0) {
        HideBonusAmmoButton();
        return;
    }
    --p->ammoBonusLimit;
    Player* pl = Player::Instance();
    // The rounds go to the weapon registered as Handgun, whichever weapon is in hand, which is why
    // WeaponInHand is not used here.
    if (Handgun* h = pl ? pl->WeaponComponent("Handgun") : nullptr) h->AddAmmo(15);
    HideBonusAmmoButton();
    flow::VibrateShortly();
    Analytics::Report("Get Bonus Pistol Ammo");
}

// ---- resurrection and death ------------------------------------------------------------------

void UI::ShowResurrectPanel() {
    // Without a provider the label shows 0 left, and ResurrectPanelClickContinue then refuses to
    // start the count.
    Provider* p = Provider::Instance();
    SetChildText("ResurrectPanel/MAIN/ButtonResurrect/_count",
                 AllowanceLabel(p ? p->resurrectBonusLimit : 0, kResurrectAllowance));
    // Stops the game while the player decides. Every way of closing the panel has to set the scale
    // back to 1, as ResurrectPanelRESURRECT and ResurrectPanelClickDeath do.
    Time::SetTimeScale(0);
    // Both pages are set explicitly, because an earlier count left MAIN hidden and TIMER shown.
    SetChildActive("ResurrectPanel/MAIN", true);
    SetChildActive("ResurrectPanel/TIMER", false);
    SetChildActive("ResurrectPanel", true);
}

void UI::ResurrectPanelClickContinue() {
    Provider* p = Provider::Instance();
    // The click only starts the count; the allowance is spent when the count ends. A click during
    // a running count is ignored, so it cannot start over, and with nothing left the panel simply
    // stays open.
    if (p && p->resurrectBonusLimit > 0 && !_resurrectTimerWork) ResurrectPanelStartTimer();
}

void UI::ResurrectPanelStartTimer() {
    SetChildActive("ResurrectPanel/MAIN", false);
    // Written before the page is shown, so the last number of an earlier count does not flash up.
    // TickResurrection rewrites it from the next Update on.
    SetChildText("ResurrectPanel/TIMER/_time", "3");
    SetChildActive("ResurrectPanel/TIMER", true);
    _resurrectTimer = kResurrectSeconds;
    _resurrectTimerWork = true;
}

// Closes the panel and restarts game time before it decides, so the game runs again whether the
// player returns or dies. A return costs one allowance and gives 50 health.
void UI::ResurrectPanelRESURRECT() {
    _resurrectTimerWork = false;
    Provider* p = Provider::Instance();
    SetChildActive("ResurrectPanel", false);
    Time::SetTimeScale(1);
    // An allowance spent while the count ran (a second offer) gives no free return: the player dies.
    if (!p || p->resurrectBonusLimit <= 0) {
        if (Player* pl = Player::Instance()) pl->Death();
        return;
    }
    --p->resurrectBonusLimit;
    if (Player* pl = Player::Instance()) pl->ChangeHealth(50);
    Flash(Child("HP_FX"));
    flow::VibrateShortly();
}

void UI::ResurrectPanelClickDeath() {
    // Only an open panel accepts the choice: a repeated click, or one arriving after the return,
    // must not kill the player.
    if (GameObject* panel = Child("ResurrectPanel"); !panel || !panel->activeSelf()) return;
    // Stops a count that may be running, which would otherwise go on to resurrect the player after
    // this death.
    _resurrectTimerWork = false;
    SetChildActive("ResurrectPanel", false);
    Time::SetTimeScale(1);
    if (Player* pl = Player::Instance()) pl->Death();
    flow::VibrateShortly();
}

// Each load button is usable only if there is something to load, and its Warning child shows in
// exactly the opposite case.
void UI::ShowDeathPanel() {
    Provider* p = Provider::Instance();
    // A slot of -1 means there is no save to continue from; a missing provider is treated the same
    // way.
    bool haveLast = p && p->GetLastWriteSlotForContinue() != -1;
    SetUsable(Child("DeathPanel/ButtonLoadGameFromLastSave"), haveLast);
    SetChildActive("DeathPanel/ButtonLoadGameFromLastSave/Warning", !haveLast);
    // Slot 0 holds the checkpoint: without its file there is nothing to go back to.
    bool haveCheckpoint = p && p->CheckExistSaveFile(0);
    SetUsable(Child("DeathPanel/ButtonLoadGameFromCheckpoint"), haveCheckpoint);
    SetChildActive("DeathPanel/ButtonLoadGameFromCheckpoint/Warning", !haveCheckpoint);
    SetChildActive("DeathPanel", true);
    Analytics::Report("Player_Death");
}

void UI::DeathPanelLoadFromCheckpoint() {
    Provider* p = Provider::Instance();
    // The file is tested again, because this method is registered by name and can be reached
    // without the button that ShowDeathPanel disabled.
    if (!p || !p->CheckExistSaveFile(0)) return;
    ButtonLoadGame(0);
    Analytics::Report("death_window_action", "action", "load_checkpoint");
}

void UI::DeathPanelLoadFromLastSave() {
    Provider* p = Provider::Instance();
    int32_t slot = p ? p->GetLastWriteSlotForContinue() : -1;
    // The same -1 rule as in ShowDeathPanel, so no load is attempted and no report is sent without
    // a save.
    if (slot == -1) return;
    ButtonLoadGame(slot);
    Analytics::Report("death_window_action", "action", "load_last_save");
}

void UI::DeathPanelGoToMainMenu() {
    Analytics::Report("death_window_action", "action", "in_main_menu");
    // The HUD is passed as a parameter and not captured. Parameters are copied into the
    // coroutine's frame, while captures live in the lambda object, which is destroyed at the end
    // of this statement, before the body resumes after the wait.
    StartCoroutine([](UI* self) -> Task {
        // Waits in real time, so the half second also passes if the game's time scale is 0.
        co_await WaitForSecondsRealtime(0.5f);
        self->ButtonGoToMainMenu();
    }(this));
}

// ---- notifications -------------------------------------------------------------------------

std::string UI::ChooseText(const std::string& ruText, const std::string& engText, const std::string& gerText,
                           const std::string& fraText, const std::string& spaText,
                           const std::string& korText) {
    // Without a language engine the result is English. Russian text is returned as passed, while
    // an empty German, French, Korean or Spanish text is replaced by the English one, so a message
    // may leave those out.
    LanguageEngine* le = LanguageEngine::InstanceOrNull();
    auto orEnglish = [&](const std::string& s) { return s.empty() ? engText : s; };
    switch (le ? le->language : LanguageEngine::Language::english) {
        case LanguageEngine::Language::russian:
            return ruText;
        case LanguageEngine::Language::german:
            return orEnglish(gerText);
        case LanguageEngine::Language::french:
            return orEnglish(fraText);
        case LanguageEngine::Language::korean:
            return orEnglish(korText);
        case LanguageEngine::Language::spanish:
            return orEnglish(spaText);
        default:
            return engText;
    }
}

// Each call adds a new copy of the template below the panel, so a message does not overwrite the
// one before it. Without a panel or template the text reaches only the log.
void UI::ShowNotification(std::string text) {
    GameObject* panel = notificationPanel.get();
    if (!panel || notificationFab.empty()) {
        Log::Warn("[UI] no notification panel or template for \"{}\"", text);
        return;
    }
    if (GameObject* n = Content::Instantiate(notificationFab, panel))
        if (Text* t = ComponentAt<Text>(n, "Text")) t->SetText(std::move(text));
}

void UI::ShowNotification(std::string ruText, std::string engText, std::string gerText, std::string fraText,
                          std::string spaText, std::string korText) {
    // The language is chosen at the time of the call; a message already on screen keeps its text
    // when the language changes.
    ShowNotification(ChooseText(ruText, engText, gerText, fraText, spaText, korText));
}

// The icon and the number get the same colour. The count arrives as text and gets a plus sign in
// front: "12" reads "+12".
void UI::ShowPickupNotification(Sprite icon, Color color, std::string count) {
    GameObject* panel = pickupNotificationPanel.get();
    if (!panel || pickupNotificationFab.empty()) return;
    GameObject* n = Content::Instantiate(pickupNotificationFab, panel);
    if (!n) return;
    if (Image* img = ComponentAt<Image>(n, "Container/Icon")) {
        img->SetSprite(std::move(icon));
        img->SetColor(color);
    }
    if (Text* t = ComponentAt<Text>(n, "Container/Text")) {
        t->SetText("+" + count);
        t->SetColor(color);
    }
}

// Reached through the connection made in Awake. An achievement without an icon keeps the picture
// of the template.
void UI::ShowUnblockedAchievementNotification(const Achievement& a) {
    GameObject* panel = achievementNotificationContainer.get();
    if (!panel || unblockedAchievementNotificationFab.empty()) return;
    GameObject* n = Content::Instantiate(unblockedAchievementNotificationFab, panel);
    if (!n) return;
    if (Image* img = ComponentAt<Image>(n, "Info/IconBack/IconMask/Icon"); img && !a.icon.empty())
        img->SetSprite(a.icon);
    if (Text* t = ComponentAt<Text>(n, "Info/Name")) t->SetText(a.GetName());
}

// ---- chest choice --------------------------------------------------------------------------

void UI::ShowItemSelector(ItemChest* chest) {
    GameObject* w = itemSelectorWindow.get();
    if (!chest || !w) return;
    // Remembered for TakeItem and TakeBothItems, which are not told the chest. Together with
    // itemSelectorOpen it marks a choice still to be made, and HideItemSelector clears both.
    currChest = chest;
    // An item names its picture in its "itemIcon" field; an item without one leaves the old picture.
    auto icon = [w](const char* path, const GameObject* item) {
        Image* target = ComponentAt<Image>(w, path);
        if (!item || !target) return;
        // The item's classes are not known here, so the field is found by name through the type
        // information and read as text. The first component with a usable name wins; an empty text
        // or "null" lets the search go on.
        for (auto& c : item->components()) {
            const TypeInfo* type = c->typeInfo();
            const FieldInfo* f = type ? type->FindField("itemIcon") : nullptr;
            std::string name = f && f->toString ? f->toString(*c) : std::string();
            if (!name.empty() && name != "null") {
                target->SetSprite(Sprite{name});
                return;
            }
        }
    };
    icon("Item1/Icon", chest->item1);
    icon("Item2/Icon", chest->item2);
    if (Player* p = Player::InstanceOrNull()) {
        // The bar takes the raw values and the label takes separate, already converted ones. With
        // 37 of 100 energy the bar is 0.37 full and the label reads 3/10.
        auto row = [w](const char* path, float v, float max, int shownValue, int shownMax) {
            std::string base(path);
            if (Slider* s = ComponentAt<Slider>(w, (base + "/Slider").c_str())) SetSliderFraction(s, v, max);
            if (Text* t = ComponentAt<Text>(w, (base + "/_value").c_str()))
                t->SetText(std::to_string(shownValue) + "/" + std::to_string(shownMax));
        };
        row("STATUS/CHARACTER/HP", p->hp, p->maxHp, static_cast<int>(p->hp), static_cast<int>(p->maxHp));
        // Energy reads in tenths.
        row("STATUS/CHARACTER/MP", p->mp, p->maxMp, static_cast<int>(p->mp) / 10,
            static_cast<int>(p->maxMp / 10));
        row("STATUS/CHARACTER/ARMOR", p->armor, p->maxArmor, static_cast<int>(p->armor),
            static_cast<int>(p->maxArmor));
        // The rows are named after the ammo and not the weapon, so the pairs are spelled out. A
        // new weapon needs an entry here as well as a row in the window.
        static constexpr std::pair<const char*, const char*> kRows[] = {{"Handgun", "PistolAmmo"},
                                                                        {"Shotgun", "ShotgunAmmo"},
                                                                        {"Automat", "AutomatAmmo"},
                                                                        {"Plasmer", "PlasmerAmmo"},
                                                                        {"Quasar", "QuasarAmmo"}};
        for (auto [weapon, rowName] : kRows) {
            std::string base = std::string("STATUS/AMMO/") + rowName;
            GameObject* r = w->FindChild(base);
            Handgun* h = p->WeaponComponent(weapon);
            bool owned = p->HasWeapon(weapon);
            if (!r) continue;
            // The Handgun row is not switched here, while the others follow ownership. This comes
            // before the test of the weapon component, so the row of a weapon that is not owned is
            // hidden even if it has no component.
            if (std::string_view(weapon) != "Handgun") r->SetActive(owned);
            if (!h || !owned) continue;
            if (Text* t = ComponentAt<Text>(r, "Count")) t->SetText(std::to_string(h->currAmmo));
            if (Text* t = ComponentAt<Text>(r, "Bag")) t->SetText(std::to_string(h->bagAmmo));
        }
    }
    // Shown after the icons and numbers are written, so the window does not open with the content
    // of the previous chest.
    w->SetActive(true);
    itemSelectorOpen = true;
}

void UI::TakeItem(int32_t index) {
    ItemChest* chest = currChest.get();
    // Only the open window gives: a late or repeated call must not copy the items again.
    if (!itemSelectorOpen || !chest) {
        HideItemSelector();
        return;
    }
    // Any other choice spawns nothing.
    if (index == 0 || index == 1) chest->SpawnItem(index);
    // The window closes whatever the index was, so an index of 2, for example, turns down both
    // items.
    HideItemSelector();
}

// HideItemSelector clears the flag and the chest, so a second call gives nothing and sends no
// report until another chest is shown.
void UI::TakeBothItems() {
    ItemChest* chest = currChest.get();
    if (itemSelectorOpen && chest) {
        chest->SpawnItem(0);
        chest->SpawnItem(1);
        Analytics::Report("take_both_item_from_chest");
    }
    HideItemSelector();
}

void UI::HideItemSelector() {
    if (GameObject* w = itemSelectorWindow.get()) w->SetActive(false);
    itemSelectorOpen = false;
    currChest = nullptr;
    flow::VibrateShortly();
}

// ---- map view ------------------------------------------------------------------------------

void UI::StartMapTransition() {
    if (GameObject* t = Child("MiniMapTransition")) {
        t->SetActive(true);
        // The transition's clip calls ShowMap at its end; without one the map opens at once.
        auto* anim = t->GetComponent<Animation>();
        // A Play that returns false counts as having no clip. Without this direct call the
        // transition object would stay up, since ShowMap is what hides it.
        if (!anim || !anim->Play()) ShowMap();
    } else {
        ShowMap();
    }
    PlayOnce(gameObject(), menuButtonSound);
    flow::VibrateShortly();
}

void UI::ShowMap() {
    // Done before the camera is tested, so a level without a map camera does not stay covered by
    // the transition.
    SetChildActive("MiniMapTransition", false);
    LevelEngine* level = LevelEngine::InstanceOrNull();
    GameObject* rig = level ? level->mapCamera.get() : nullptr;
    MapCamera* cam = rig ? rig->GetComponent<MapCamera>() : nullptr;
    if (!cam) {
        Log::Warn("[UI] the level has no map camera");
        return;
    }
    // Kept for HideMap, CameraMapOnPlayer and the height controls, which have no other way to the
    // camera.
    mapCameraObj = cam;
    // The slider takes the camera's own height limits, so its value can be used directly as the
    // camera's y in MapHeightSliderChangeValue.
    if (Slider* s = mapHeightSlider.get()) {
        s->SetMinValue(cam->minHeight);
        s->SetMaxValue(cam->maxHeight);
    }
    // The search takes in inactive children, because the map camera's object may still be switched
    // off at this point.
    if (Camera* c = cam->GetComponentInChildren<Camera>(true)) {
        c->gameObject().SetActive(true);
        c->SetEnabled(true);
    }
    Player* p = Player::InstanceOrNull();
    // Swapped with the map camera; HideMap switches the two back.
    if (p && p->mainCamera) p->mainCamera->SetEnabled(false);
    CanvasGroup* group = GetComponent<CanvasGroup>();
    // The group is added on first use. It makes the HUD invisible and untouchable while its object
    // stays active, so Update goes on running. HideMap has to restore all three values set here.
    if (!group) group = gameObject().AddComponent<CanvasGroup>();
    group->alpha = 0;
    group->interactable = false;
    group->blocksRaycasts = false;
    if (GameObject* m = mapUI.get()) m->SetActive(true);
    // Comes after the camera is stored and the slider's range is set, because it uses the one and
    // may write a height into the other.
    CameraMapOnPlayer();
    // Credits are shown at ten times the stored number on both sides of the slash: 7 of 20 reads
    // 70/200. The other two counters are shown as stored.
    if (LevelEngine* le = level) {
        SetChildText("MapUI/CreditCount/Count",
                     std::to_string(le->currCredit * 10) + "/" + std::to_string(le->maxCredit * 10));
        SetChildText("MapUI/ZCount/Count", std::to_string(le->currZ) + "/" + std::to_string(le->maxZ));
        SetChildText("MapUI/SecretCount/Count",
                     std::to_string(le->currSecret) + "/" + std::to_string(le->maxSecret));
    }
}

// Takes back what ShowMap did. Each part has its own test, so the HUD becomes visible and usable
// again even if the map camera or the player is gone.
void UI::HideMap() {
    if (MapCamera* cam = mapCameraObj.get())
        if (Camera* c = cam->GetComponentInChildren<Camera>(true)) c->SetEnabled(false);
    if (Player* p = Player::InstanceOrNull(); p && p->mainCamera) {
        p->mainCamera->SetEnabled(true);
        p->mainCamera->transform().SetLocalRotation(Quat(1, 0, 0, 0));
    }
    if (CanvasGroup* group = GetComponent<CanvasGroup>()) {
        group->alpha = 1;
        group->interactable = true;
        group->blocksRaycasts = true;
    }
    if (GameObject* m = mapUI.get()) {
        // Made opaque black while the map is being closed, so the next opening starts from black.
        if (Image* fade = ComponentAt<Image>(m, "Transition")) fade->SetColor({0, 0, 0, 1});
        m->SetActive(false);
    }
    PlayOnce(gameObject(), hideWindowSound);
    flow::VibrateShortly();
}

void UI::CameraMapOnPlayer() {
    MapCamera* cam = mapCameraObj.get();
    Player* p = Player::InstanceOrNull();
    if (!cam || !p) return;
    // The minimap marker is preferred as the centre, and the player's own position stands in when
    // there is none.
    Vec3 marker = p->minimapMarker ? p->minimapMarker->transform().position() : p->transform().position();
    // The offset is fixed in world axes and does not depend on where the player looks: a marker at
    // (10, 0, 20) puts the camera at (16.4, 4.8, 11.2).
    cam->transform().SetPosition(marker + Vec3(6.4f, 4.8f, -8.8f));
    // With automatic height on, the slider is hidden by ToggleAutoHeightMap and needs no value.
    // The write does not notify, so it is not taken for a move by the player.
    if (Slider* s = mapHeightSlider.get(); s && !cam->autoHeightMap)
        s->SetValueWithoutNotify(cam->transform().position().y);
}

void UI::ToggleAutoHeightMap() {
    MapCamera* cam = mapCameraObj.get();
    Toggle* toggle = autoHeightMapToggle.get();
    if (!cam) return;
    // A bound toggle is taken as it stands, so repeated calls give the same result. Only without
    // one does each call flip the flag.
    bool on = toggle ? toggle->isOn() : !cam->autoHeightMap;
    cam->autoHeightMap = on;
    if (Slider* s = mapHeightSlider.get()) {
        // The camera's height may have changed while it was automatic. The slider takes the
        // current height before it returns, or the first touch would make the camera jump.
        if (!on) s->SetValueWithoutNotify(cam->transform().position().y);
        s->gameObject().SetActive(!on);
    }
}

void UI::MapHeightSliderChangeValue() {
    MapCamera* cam = mapCameraObj.get();
    Slider* s = mapHeightSlider.get();
    if (!cam || !s) return;
    Vec3 at = cam->transform().position();
    // Only the height is replaced; x and z are read back from the camera, so it stays over the
    // same spot.
    cam->transform().SetPosition({at.x, s->value(), at.z});
}

// ---- run button ----------------------------------------------------------------------------

void UI::EnableRun() {
    SetUsable(runButton.get(), true);
}

void UI::DisableRun() {
    SetUsable(runButton.get(), false);
}

void UI::ClickOnRunButton() {
    flow::VibrateShortly();
    GameObject* b = runButton.get();
    Selectable* s = b ? b->GetComponent<Selectable>() : nullptr;
    // Tested here because the method can also be called by name, past a disabled button. With no
    // run button, or one without a Selectable, running is not blocked.
    if (s && !s->IsInteractable()) return;
    if (FirstPersonController* fps = playerController.get()) fps->SetRun();
}

// ---- saving, loading and leaving ---------------------------------------------------------------

void UI::ButtonSaveGame(int32_t slot) {
    if (Provider* p = Provider::Instance()) p->SaveGame(slot);
    flow::VibrateShortly();
    // The save reminder counts from the last save.
    for (auto* c : gameObject().GetComponentsInChildren<Component>(true)) {
        // The reminder's class is not named here: any component of the HUD with a
        // timerSaveReminder field has it set to 120. typeid is applied to the object and not the
        // pointer, so it gives the actual class and not Component.
        const TypeInfo* type = Registry::Get().Find(std::type_index(typeid(*c)));
        const FieldInfo* f = type ? type->FindField("timerSaveReminder") : nullptr;
        std::string err;
        if (f && f->fromString) f->fromString(*c, "120", err);
    }
}

void UI::ButtonLoadGame(int32_t slot) {
    flow::VibrateShortly();
    Provider* p = Provider::Instance();
    if (!p) return;
    // The flag and the slot are stored before LoadGame is called, so they are already right for
    // any code that the load runs.
    p->ThisIsNewGame = false;
    p->loadSlot = slot;
    // The second argument is the check turned round: it is true when the slot's file did not pass.
    p->LoadGame(slot, !p->CheckSaveFileIsNotBroken(slot));
}

void UI::ButtonGoToMainMenu() {
    SceneLoadScreen* loader = nullptr;
    // Takes the first load screen found, inactive ones included. A failed dynamic_cast gives null,
    // so loader is null after the loop if none matched, and the scene is then loaded directly.
    for (auto* c : gameObject().GetComponentsInChildren<Component>(true))
        if ((loader = dynamic_cast<SceneLoadScreen*>(c))) break;
    // The player may come from a screen that stopped game time, so the scale is set back before
    // the next scene starts.
    Time::SetTimeScale(1);
    if (loader)
        loader->StartLoading("MainMenu", false);
    else
        SceneManager::LoadScene("MainMenu");
    flow::VibrateShortly();
}

// ---- windows -------------------------------------------------------------------------------

void UI::StartUpgradeWindowTransition() {
    // The window's own fade is made opaque in advance, so the window opens from black once the
    // transition ends.
    if (GameObject* w = Child("UpgradeWindow"))
        if (Image* fade = ComponentAt<Image>(w, "Transition")) fade->SetColor({0, 0, 0, 1});
    if (GameObject* t = Child("UpgradeWindowTransition")) {
        t->SetActive(true);
        auto* anim = t->GetComponent<Animation>();
        // As with the map, the window is opened directly if no clip starts, so a scene without the
        // transition still gets it.
        if (!anim || !anim->Play()) ShowUpgradeWindow();
    } else {
        ShowUpgradeWindow();
    }
    PlayOnce(gameObject(), menuButtonSound);
    flow::VibrateShortly();
}

// A toggle: a call while the menu is open closes it. Both branches set menuOpen together with the
// active flag, and only opening plays the animation.
void UI::ShowGameMenu() {
    GameObject* m = menuWindow.get();
    if (!m) return;
    if (m->activeSelf()) {
        m->SetActive(false);
        menuOpen = false;
        PlayOnce(gameObject(), hideWindowSound);
        return;
    }
    m->SetActive(true);
    menuOpen = true;
    if (auto* anim = m->GetComponent<Animation>()) anim->Play("ShowGameMenu");
    PlayOnce(gameObject(), menuButtonSound);
}

// Closing is left to the GameMenu component where there is one; the lines after it serve a menu
// window without that component.
void UI::ContinueGame() {
    if (GameObject* m = menuWindow.get())
        if (auto* menu = m->GetComponent<GameMenu>()) {
            menu->ContinueGame();
            return;
        }
    SetChildActive("MenuWindow", false);
    menuOpen = false;
}

void UI::MenuButtonSave() {
    GameObject* m = menuWindow.get();
    // An open menu has to be ruled out first, because ShowGameMenu would close it instead of
    // opening it.
    if (!m || m->activeSelf()) return;
    ShowGameMenu();
    if (auto* menu = m->GetComponent<GameMenu>()) menu->ButtonSaveGame();
}

// The weapon objects hang below the player and not below the HUD, so hiding the HUD alone would
// leave them in view.
void UI::DisableUI() {
    if (Player* p = Player::InstanceOrNull())
        if (GameObject* weapons = p->gameObject().FindChild("_weapon"))
            for (auto& w : weapons->children()) w->SetActive(false);
    gameObject().SetActive(false);
}

// ---- scene shortcuts -----------------------------------------------------------------------

std::string UI::LevelSceneFor(const std::string& typed) {
    // Takes one to four plain digits, so the typed text can only lead to a level scene. "12"
    // becomes "Level12", while an empty text, "1a" and "12345" give an empty result. Leading zeros
    // are kept: "07" asks for "Level07".
    if (typed.empty() || typed.size() > 4 ||
        !std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    std::string scene = "Level" + typed;
    // A scene outside the build list has a negative index and gives an empty result too, so
    // callers have one failure case to test.
    return SceneManager::GetBuildIndexByName(scene) >= 0 ? scene : std::string();
}

void UI::SelectLevel() {
    InputField* field = ComponentAt<InputField>(&gameObject(), "LevelSelector/InputField");
    // A missing input field is treated as empty text, so it ends in the warning below and no scene
    // is loaded.
    std::string typed = field ? field->text() : std::string();
    std::string scene = LevelSceneFor(typed);
    if (scene.empty()) {
        Log::Warn("[UI] \"{}\" names no level of the build list", typed);
        return;
    }
    SceneManager::LoadScene(scene);
}

void UI::SelectDemoLevel() {
    SceneManager::LoadScene("DemonstrationLevel");
}

// The level-complete panel and the end of a level are the level completion's own file.

ASH_REGISTER(UI, Component) {
    // The strings are the names by which members are looked up at run time, the way ButtonSaveGame
    // finds a field. When a C++ member is renamed, its string has to stay the same or such lookups
    // stop finding it.
    t.Field("healthBar", &UI::healthBar);
    t.Field("energyBar", &UI::energyBar);
    t.Field("armorBar", &UI::armorBar);
    t.Field("staminaBar", &UI::staminaBar);
    // This field and the next five are filled by BindController while the game runs, and they
    // carry kRuntime.
    t.Field("controller", &UI::controller, kRuntime);
    t.Field("mainShootButton", &UI::mainShootButton, kRuntime);
    t.Field("secondShootButton", &UI::secondShootButton, kRuntime);
    t.Field("psiButton", &UI::psiButton, kRuntime);
    t.Field("runButton", &UI::runButton, kRuntime);
    t.Field("reloadSlider", &UI::reloadSlider, kRuntime);
    t.Field("moveJoystick", &UI::moveJoystick);
    t.Field("floatingMoveJoystick", &UI::floatingMoveJoystick);
    t.Field("viewTouchField", &UI::viewTouchField);
    t.Field("menuWindow", &UI::menuWindow);
    t.Field("itemSelectorWindow", &UI::itemSelectorWindow);
    t.Field("notificationPanel", &UI::notificationPanel);
    t.Field("achievementNotificationContainer", &UI::achievementNotificationContainer);
    t.Field("pickupNotificationPanel", &UI::pickupNotificationPanel);
    t.Field("notificationFab", &UI::notificationFab);
    t.Field("unblockedAchievementNotificationFab", &UI::unblockedAchievementNotificationFab);
    t.Field("pickupNotificationFab", &UI::pickupNotificationFab);
    t.Field("mapUI", &UI::mapUI);
    t.Field("autoHeightMapToggle", &UI::autoHeightMapToggle);
    t.Field("mapHeightSlider", &UI::mapHeightSlider);
    t.Field("mapCameraObj", &UI::mapCameraObj, kRuntime);
    t.Field("player", &UI::player, kRuntime);
    t.Field("playerController", &UI::playerController, kRuntime);
    t.Field("activeAim", &UI::activeAim, kRuntime);
    t.Field("mouseOnUI", &UI::mouseOnUI);
    t.Field("soulDeathFX", &UI::soulDeathFX);
    t.Field("magicFX", &UI::magicFX);
    t.Field("bloodFx", &UI::bloodFx);
    t.Field("bloodSound", &UI::bloodSound);
    t.Field("energyShotFab", &UI::energyShotFab);
    t.Field("energyShotHitFX", &UI::energyShotHitFX);
    t.Field("energyShotCastSound", &UI::energyShotCastSound);
    t.Field("energyShotHitSound", &UI::energyShotHitSound);
    t.Field("breakMindFab", &UI::breakMindFab);
    t.Field("breakMindCastSound", &UI::breakMindCastSound);
    t.Field("hellfireFab", &UI::hellfireFab);
    t.Field("hellfireCastSound", &UI::hellfireCastSound);
    t.Field("menuButtonSound", &UI::menuButtonSound);
    t.Field("hideWindowSound", &UI::hideWindowSound);
    t.Field("winNotification", &UI::winNotification);
    t.Field("checkpointNotification", &UI::checkpointNotification);
    t.Field("secretAlarmNotification", &UI::secretAlarmNotification);
    t.Field("itemSelectorOpen", &UI::itemSelectorOpen, kRuntime);
    t.Field("menuOpen", &UI::menuOpen, kRuntime);
    t.Field("_reloadSpeed", &UI::_reloadSpeed, kRuntime);
    t.Field("_reloading", &UI::_reloading, kRuntime);
    t.Field("fullAmmoColor", &UI::fullAmmoColor);
    t.Field("emptyAmmoColor", &UI::emptyAmmoColor);
    t.Field("_resurrectTimerWork", &UI::_resurrectTimerWork, kRuntime);
    t.Field("_resurrectTimer", &UI::_resurrectTimer, kRuntime);
    t.Method("ShootButtonDown", &UI::ShootButtonDown);
    t.Method("ShootButtonUp", &UI::ShootButtonUp);
    t.Method("ShootButtonDownSecond", &UI::ShootButtonDownSecond);
    t.Method("ShootButtonUpSecond", &UI::ShootButtonUpSecond);
    t.Method("ShootButton", &UI::ShootButton);
    t.Method("ReloadButton", &UI::ReloadButton);
    t.Method("ChangeWeapon", &UI::ChangeWeapon);
    t.Method("ChangePSI", &UI::ChangePSI);
    t.Method("ShowInventory", &UI::ShowInventory);
    t.Method("UpdateInventory", &UI::UpdateInventory);
    t.Method("ButtonNextWeapon", &UI::ButtonNextWeapon);
    t.Method("ButtonPreviousWeapon", &UI::ButtonPreviousWeapon);
    t.Method("RotateButton", &UI::RotateButton);
    t.Method("AimToRed", &UI::AimToRed);
    t.Method("AimToWhite", &UI::AimToWhite);
    t.Method("HideReloadingSlider", &UI::HideReloadingSlider);
    t.Method("PsiButton", &UI::PsiButton);
    t.Method("ShowHitFX", &UI::ShowHitFX);
    t.Method("ShowBonusHealthButton", &UI::ShowBonusHealthButton);
    t.Method("HideHealthBonusButton", &UI::HideHealthBonusButton);
    t.Method("ClickBonusHealthButton", &UI::ClickBonusHealthButton);
    t.Method("ShowBonusAmmoButton", &UI::ShowBonusAmmoButton);
    t.Method("HideBonusAmmoButton", &UI::HideBonusAmmoButton);
    t.Method("ClickBonusAmmoButton", &UI::ClickBonusAmmoButton);
    t.Method("ShowResurrectPanel", &UI::ShowResurrectPanel);
    t.Method("ResurrectPanelClickContinue", &UI::ResurrectPanelClickContinue);
    t.Method("ResurrectPanelStartTimer", &UI::ResurrectPanelStartTimer);
    t.Method("ResurrectPanelRESURRECT", &UI::ResurrectPanelRESURRECT);
    t.Method("ResurrectPanelClickDeath", &UI::ResurrectPanelClickDeath);
    t.Method("ShowDeathPanel", &UI::ShowDeathPanel);
    t.Method("DeathPanelLoadFromCheckpoint", &UI::DeathPanelLoadFromCheckpoint);
    t.Method("DeathPanelLoadFromLastSave", &UI::DeathPanelLoadFromLastSave);
    t.Method("DeathPanelGoToMainMenu", &UI::DeathPanelGoToMainMenu);
    // ShowNotification is overloaded, so its address alone is ambiguous; each cast selects one of
    // the two versions.
    t.Method("ShowNotification", static_cast<void (UI::*)(std::string)>(&UI::ShowNotification));
    t.Method("ShowNotification", static_cast<void (UI::*)(std::string, std::string, std::string, std::string,
                                                          std::string, std::string)>(&UI::ShowNotification));
    t.Method("TakeItem", &UI::TakeItem);
    t.Method("TakeBothItems", &UI::TakeBothItems);
    t.Method("HideItemSelector", &UI::HideItemSelector);
    t.Method("StartMapTransition", &UI::StartMapTransition);
    t.Method("ShowMap", &UI::ShowMap);
    t.Method("HideMap", &UI::HideMap);
    t.Method("CameraMapOnPlayer", &UI::CameraMapOnPlayer);
    t.Method("ToggleAutoHeightMap", &UI::ToggleAutoHeightMap);
    t.Method("MapHeightSliderChangeValue", &UI::MapHeightSliderChangeValue);
    t.Method("EnableRun", &UI::EnableRun);
    t.Method("DisableRun", &UI::DisableRun);
    t.Method("ClickOnRunButton", &UI::ClickOnRunButton);
    t.Method("ButtonSaveGame", &UI::ButtonSaveGame);
    t.Method("ButtonLoadGame", &UI::ButtonLoadGame);
    t.Method("ButtonGoToMainMenu", &UI::ButtonGoToMainMenu);
    t.Method("StartUpgradeWindowTransition", &UI::StartUpgradeWindowTransition);
    t.Field("_levelBonusAwarded", &UI::_levelBonusAwarded, kRuntime);
    t.Field("_levelLeft", &UI::_levelLeft, kRuntime);
    t.Field("_levelCommitted", &UI::_levelCommitted, kRuntime);
    t.Method("LevelComplete", &UI::LevelComplete);
    t.Method("WinPanelClickContinue", &UI::WinPanelClickContinue);
    t.Method("EndLevel", &UI::EndLevel);
    t.Method("ShowUpgradeWindow", &UI::ShowUpgradeWindow);
    t.Method("ShowSuppliesWindow", &UI::ShowSuppliesWindow);
    t.Method("ShowGameMenu", &UI::ShowGameMenu);
    t.Method("MenuButtonSave", &UI::MenuButtonSave);
    t.Method("ContinueGame", &UI::ContinueGame);
    t.Method("DisableUI", &UI::DisableUI);
    t.Method("SelectLevel", &UI::SelectLevel);
    t.Method("SelectDemoLevel", &UI::SelectDemoLevel);
    t.Method("UsePsi", &UI::UsePsi);
}

}  // namespace ash
