/*
 * Runs the settings window: a handler changes a stored preference, then redraws the row or label
 * that shows it. In a level scene many handlers also pass the value to live objects such as the
 * player, HUD, camera or fog; elsewhere it is mostly just stored. UpdateGameSettings redraws from
 * the stored values, so a handler has to write its preference before calling it. Window parts are
 * looked up by name, and most handlers skip a part that is absent.
 */
#include "flow/GameSettings.h"

#include "flow/LevelEngine.h"
#include "flow/SettingsKeys.h"
#include "flow/SoundVolume.h"
#include "flow/Vibration.h"
#include "hud/UI.h"
#include "localization/LanguageEngine.h"
#include "localization/QARNLocalizator.h"
#include "online/ContentSelector.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Registry.h"
#include "platform/device/Services.h"
#include "platform/device/WindowSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "player/MouseLook.h"
#include "player/PSI.h"
#include "player/Player.h"
#include "state/Provider.h"
#include "platform/core/FieldTraitsJson.h"

#include <cmath>

namespace ash {
namespace {

// Texts built into the window, per language: Russian, German, French, Spanish, Korean, English.
struct Builtin {
    const char* ru;
    const char* de;
    const char* fr;
    const char* es;
    const char* ko;
    // Must be filled in for every text, since Pick falls back on it when the chosen language has
    // none.
    const char* en;
};

// English stands in while there is no localizer.
QARNLanguage Current() {
    QARNLocalizator* l = QARNLocalizator::Locate();
    return l ? l->currLanguage : QARNLanguage::English;
}

// Two cases end in English: a language without a column here, such as Turkish, and a null entry,
// such as the Korean text of kControlArea.
const char* Pick(const Builtin& b) {
    const char* chosen = nullptr;
    switch (Current()) {
        case QARNLanguage::Russian:
            chosen = b.ru;
            break;
        case QARNLanguage::German:
            chosen = b.de;
            break;
        case QARNLanguage::French:
            chosen = b.fr;
            break;
        case QARNLanguage::Spanish:
            chosen = b.es;
            break;
        case QARNLanguage::Korean:
            chosen = b.ko;
            break;
        default:
            break;
    }
    return chosen ? chosen : b.en;
}

constexpr Builtin kFrameRate{"Частота кадров",         "Bildrate",    "Fréquence d'images",
                             "Fotogramas por segundo", "프레임 속도", "Frame Rate"};
constexpr Builtin kControlArea{
    "Показывать зоны управления", "Steuerbereich anzeigen", "Afficher la zone de contrôle", nullptr, nullptr,
    "Display control area"};
constexpr Builtin kEnabled{"Включено", "Aktiviert", "Activé", nullptr, nullptr, "Enabled"};
constexpr Builtin kDisabled{"Выключено", "Deaktiviert", "Désactivé", nullptr, nullptr, "Disabled"};
constexpr Builtin kCameraMode{"Режим обзора камеры", "Kameramodus",      "Mode de caméra",
                              "Modo de cámara",      "카메라 시점 모드", "Camera view mode"};
constexpr Builtin kCameraFree{"Свободный", "Frei", "Libre", "Libre", "자유", "Free"};
constexpr Builtin kCameraFlat{"Только по горизонтали", "Nur horizontal", "Horizontal uniquement",
                              "Solo horizontal",       "수평만",         "Only horizontally"};
constexpr Builtin kInterface{"Тип интерфейса",   "Oberflächentyp",  "Type d'interface",
                             "Tipo de interfaz", "인터페이스 유형", "Interface type"};
constexpr Builtin kAshvaleStyle{"Стиль Ashvale",  "Ashvale-Stil",   "Style Ashvale",
                                "Estilo Ashvale", "Ashvale 스타일", "Ashvale Style"};
constexpr Builtin kClassicStyle{"Классический стиль", "Klassischer Stil", "Style classique",
                                "Estilo clásico",     "클래식 스타일",    "Classic Style"};
// The smooth-look row and the core-count notice only have Russian and English.
constexpr Builtin kSmooth{"Плавная прокрутка", nullptr, nullptr, nullptr, nullptr, "Smooth scrolling"};
constexpr Builtin kSmoothOn{"Включено", nullptr, nullptr, nullptr, nullptr, "Enabled"};
constexpr Builtin kSmoothOff{"Выключено", nullptr, nullptr, nullptr, nullptr, "Disabled"};
constexpr Builtin kCores{"Количество ядер на вашем устройстве: ", nullptr, nullptr, nullptr, nullptr,
                         "Number of cores on your device: "};
constexpr Builtin kReminders{"Напоминания", "Erinnerungen", "Rappels", "Recordatorios", "알림", "Reminders"};
constexpr Builtin kRepairFailed{
    "Не удалось восстановить слот",        "Der Spielstand konnte nicht repariert werden",
    "Impossible de réparer l'emplacement", "No se pudo reparar la ranura",
    "슬롯을 복구하지 못했습니다",          "The slot could not be repaired"};

// The value is wrapped in bold tags, so the label component has to understand rich text to show it
// properly.
std::string Row(const std::string& label, const std::string& value) {
    return label + ": <b>" + value + "</b>";
}

std::string Number(float v) {
    // Slider values are whole numbers on every slider of the window; keep a decimal when there is one.
    if (std::fabs(v - std::round(v)) < 1e-4f) return std::to_string(static_cast<int>(std::lround(v)));
    // One decimal is kept, with rounding: 22.5 gives "22.5" and 0.96 gives "1.0".
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

// Searches depth first and counts the root itself as a match. Part, in contrast, searches level by
// level and only below its starting object.
GameObject* FindInTree(GameObject& root, const std::string& name) {
    if (root.name == name) return &root;
    for (size_t i = 0; i < root.childCount(); ++i)
        if (GameObject* hit = FindInTree(*root.GetChild(i), name)) return hit;
    return nullptr;
}

// A part of a window by its path, each step found anywhere below the one before: layouts wrap their
// parts in frames ("QualityRenderWindow/Box/Button70" answers "QualityRenderWindow/Button70").
GameObject* Part(GameObject* root, std::string_view path) {
    // A null root gives null and an empty path gives the root itself, so callers can pass on the
    // result of another lookup untested.
    GameObject* at = root;
    while (at && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        // Cuts off the step just taken: "A/B" leaves "B", and "B" leaves an empty path, which ends
        // the outer loop.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        GameObject* found = nullptr;
        // Searching level by level makes the shallowest object of that name win. The choice is
        // final: if the next step is not found below it, other objects of the same name are not
        // tried.
        std::vector<GameObject*> queue{at};
        // Goes by index because the queue grows during the walk, which would invalidate iterators
        // into it. The inner break leaves only the child loop; the test of `found` ends this one.
        for (size_t i = 0; i < queue.size() && !found; ++i)
            for (auto& c : queue[i]->children()) {
                if (c->name == step) {
                    found = c.get();
                    break;
                }
                queue.push_back(c.get());
            }
        at = found;
    }
    return at;
}

// The look object held by the player's controller comes first, and a MouseLook on the player
// itself is used only when the controller or its reference is missing.
MouseLook* PlayerLook(Player& p) {
    if (FirstPersonController* fps = p.fpsContoller.get())
        if (MouseLook* look = fps->m_MouseLook.get()) return look;
    return p.GetComponent<MouseLook>();
}

// A stored or missing value of 0 means nothing has been chosen and counts as 10, the full quality.
// Values are tenths, so 8 is shown as 80%.
float RenderQuality() {
    float q = Prefs::GetFloat("RenderQuality", 0);
    return q == 0 ? 10.f : q;
}

}  // namespace

// Buttons assigned beforehand are left alone. Otherwise they are collected in slot order, because
// ShowFixSaveWindow pairs entry k with slot k.
void GameSettings::Awake() {
    if (fixLoadButtons.empty())
        if (GameObject* confirm = Child("FixSaveWindow/ConfirmWindow"))
            for (int s = 0; s < Provider::kSlotCount; ++s)
                if (GameObject* b = confirm->FindChild("Slot" + std::to_string(s)))
                    fixLoadButtons.emplace_back(b->GetComponent<Button>());
}

GameObject* GameSettings::Child(const std::string& path) const {
    return Part(&gameObject(), path);
}

void GameSettings::Buzz() {
    flow::VibrateShortly();
}

// The rows are redrawn on each opening, so changes made while the window was hidden appear. The
// button sound comes from the HUD and therefore plays only in a level scene.
void GameSettings::ShowWindow() {
    gameObject().SetActive(true);
    UpdateGameSettings();
    if (ThisIsLevelScene)
        if (UI* ui = UI::InstanceOrNull(); ui && ui->menuButtonSound)
            if (auto* a = ui->GetComponent<AudioSource>()) a->PlayOneShot(ui->menuButtonSound);
}

// Inner windows are closed along with the outer one; left active, they would be on top again at
// the next opening.
void GameSettings::HideWindow() {
    for (const char* sub : {"LanguageSelect", "QualityRenderWindow", "InterfaceStyle", "WarningFPS",
                            "NoProccessorsCount", "FixSaveWindow"})
        HideChild(sub);
    if (GameObject* p = helperNotificationsPanel.get()) p->SetActive(false);
    gameObject().SetActive(false);
    Buzz();
}

// Also false when the window itself is switched on but one of its parents is off.
bool GameSettings::IsOpen() const {
    return gameObject().activeInHierarchy();
}

void GameSettings::HideChild(const std::string& name) {
    if (GameObject* g = Child(name)) g->SetActive(false);
}

// A child named "Text" takes precedence. The row's own Text is used only when there is no such
// child; a child without a Text component leaves the row unchanged.
void GameSettings::SetRowText(GameObject* row, const std::string& text) {
    if (!row) return;
    GameObject* label = row->FindChild("Text");
    if (Text* t = label ? label->GetComponent<Text>() : row->GetComponent<Text>()) t->SetText(text);
}

// The label is not below the slider but beside it: a "Label" child of the slider's parent. A
// slider at the top of the tree has none and is skipped.
void GameSettings::SetSliderLabel(Slider* slider, int textId, float value) {
    if (!slider) return;
    GameObject* holder = slider->gameObject().parent();
    GameObject* label = holder ? holder->FindChild("Label") : nullptr;
    if (Text* t = label ? label->GetComponent<Text>() : nullptr)
        t->SetText(Row(QARNLocalizator::Text(textId), Number(value)));
}

// The fallback values read here have to match those in the handlers that flip the same
// preferences. If they differed, a player with nothing stored would see one state while the first
// press acted on the other.
void GameSettings::UpdateGameSettings() {
    SetRowText(ButtonLanguage.get(), Row(QARNLocalizator::Text(35), localization::DisplayName(Current())));
    SetRowText(ButtonVibration.get(),
               Row(QARNLocalizator::Text(133),
                   QARNLocalizator::Text(Prefs::GetInt("Vibration", 0) == 1 ? 134 : 135)));
    SetRowText(ButtonAutoFire.get(),
               Row(QARNLocalizator::Text(183),
                   QARNLocalizator::Text(Prefs::GetString("auto_fire", "False") == "True" ? 182 : 181)));
    SetRowText(ButtonRenderQuality.get(),
               Row(QARNLocalizator::Text(92),
                   std::to_string(static_cast<int>(std::lround(RenderQuality() * 10))) + "%"));
    // This row gets no value in words: ShowAimRow lights one of its marker pictures instead.
    SetRowText(ButtonAIM.get(), QARNLocalizator::Text(93) + ":     ");
    ShowAimRow(Prefs::GetInt("AIM", 0));
    // Any stored rate other than 30 is shown as 60.
    SetRowText(ButtonFPS.get(), Row(Pick(kFrameRate), Prefs::GetFloat("GameFPS", 60) == 30 ? "30" : "60"));
    SetRowText(ButtonViewField.get(),
               Row(Pick(kControlArea), Pick(Prefs::GetInt("ViewField", 0) == 1 ? kEnabled : kDisabled)));
    SetRowText(ButtonCamerMode.get(),
               Row(Pick(kCameraMode), Pick(Prefs::GetInt("CameraMode", 1) == 1 ? kCameraFree : kCameraFlat)));
    SetRowText(
        ButtonInterfaceStyle.get(),
        Row(Pick(kInterface),
            Pick(settings::InterfaceStyle() == settings::kAshvaleStyle ? kAshvaleStyle : kClassicStyle)));
    SetRowText(ButtonSmoothCamera.get(),
               Row(Pick(kSmooth), Pick(Prefs::GetInt("CameraSmooth", 1) == 1 ? kSmoothOn : kSmoothOff)));
    SetRowText(ButtonMobileNotifications.get(),
               Row(Pick(kReminders),
                   QARNLocalizator::Text(Prefs::GetInt("MobileNotifications", 1) == 1 ? 134 : 135)));

    // Setting the value without notifying keeps a mere redraw from running the slider's change
    // handler, which would store and apply the setting again. The label is made from the value
    // read back, so it agrees with what the slider really holds.
    auto setSlider = [this](Slider* s, float v, int id) {
        if (!s) return;
        s->SetValueWithoutNotify(v);
        SetSliderLabel(s, id, s->value());
    };
    setSlider(sensSlider.get(), Prefs::GetFloat("CameraSensetivity", 14), 94);
    setSlider(distanceSlider.get(), Prefs::GetFloat("ViewDistance", 22), 95);
    // Volumes are stored as fractions and shown as percentages: a stored 0.75 puts the slider at
    // 75. SetMusicVolume and SetSoundVolume divide by 100 on the way back.
    setSlider(musicSlider.get(), Prefs::GetFloat("MusicVolume", 1) * 100, 96);
    setSlider(soundSlider.get(), Prefs::GetFloat("SoundVolume", 1) * 100, 97);
    // Brightness has no numeric label, so only the slider itself is set.
    if (Slider* b = brightnessSlider.get()) b->SetValueWithoutNotify(Prefs::GetFloat("GameBrightness", 0.3f));
}

// ---- language -------------------------------------------------------------------------------

void GameSettings::ShowSelectLanguageWindow() {
    if (GameObject* w = Child("LanguageSelect")) w->SetActive(true);
}

// A name must be in the list and also known to the localization table. With any other name the
// language stays as it is, but the rows are still redrawn and the selection window closes.
void GameSettings::SetLanguage(const std::string& name) {
    static const char* const kOffered[] = {"Russian",    "English", "German", "French", "Spanish",
                                           "Portuguese", "Turkish", "Arabic", "Korean", "Japanese"};
    bool offered = false;
    for (const char* n : kOffered) offered = offered || name == n;
    auto table = localization::LanguageFromName(name);
    if (!offered || !table) {
        Log::Warn("[GameSettings] the language '{}' is not offered; nothing changes", name);
    } else {
        // The language engine and the localizer are told separately, since either may be absent.
        // Without a localizer the name is stored directly, so the choice is not lost.
        if (LanguageEngine* engine = LanguageEngine::InstanceOrNull()) engine->SetGameLanguage(name);
        if (QARNLocalizator* l = QARNLocalizator::Locate())
            l->SetGameLanguage(*table);
        else
            Prefs::SetString("Language", name);
    }
    UpdateGameSettings();
    HideChild("LanguageSelect");
    Buzz();
}

// ---- toggles --------------------------------------------------------------------------------

void GameSettings::SetVibration() {
    // Only a stored 1 counts as on, so the first press with nothing stored writes 1.
    Prefs::SetInt("Vibration", Prefs::GetInt("Vibration", 0) == 1 ? 0 : 1);
    UpdateGameSettings();
    Buzz();
}

// Shows or hides the touch areas by colour alone: half-transparent black when on, fully
// transparent when off. Their objects stay active, because they are controls and not just
// pictures.
void GameSettings::SetViewField() {
    int on = Prefs::GetInt("ViewField", 0) == 1 ? 0 : 1;
    Prefs::SetInt("ViewField", on);
    if (ThisIsLevelScene)
        if (UI* ui = UI::InstanceOrNull())
            for (const char* name : {"FloatingMoveJoystick", "ViewTouchField"})
                if (GameObject* g = FindInTree(ui->gameObject(), name))
                    if (auto* img = g->GetComponent<Image>())
                        img->SetColor(on ? Color{0, 0, 0, 0.5f} : Color{0, 0, 0, 0});
    UpdateGameSettings();
    Buzz();
}

// This preference is kept as the words "True" and "False", unlike the 0 and 1 of the other
// toggles. Anything except an exact "True" counts as off. Only its own row is redrawn.
void GameSettings::SwitchAutoFire() {
    bool on = Prefs::GetString("auto_fire", "False") != "True";
    Prefs::SetString("auto_fire", on ? "True" : "False");
    if (ThisIsLevelScene)
        if (Player* p = Player::InstanceOrNull()) p->autoShooting = on;
    SetRowText(ButtonAutoFire.get(), Row(QARNLocalizator::Text(183), QARNLocalizator::Text(on ? 182 : 181)));
}

void GameSettings::SetCameraMode() {
    int mode = Prefs::GetInt("CameraMode", 1) == 1 ? 0 : 1;
    Prefs::SetInt("CameraMode", mode);
    if (ThisIsLevelScene)
        if (Player* p = Player::InstanceOrNull())
            if (MouseLook* look = PlayerLook(*p)) {
                // Mode 1 lets the look move 28.5 either way. In mode 0 both limits are 0, which
                // leaves no range and so gives the horizontal-only view.
                look->MinimumX = mode == 1 ? -28.5f : 0.f;
                look->MaximumX = mode == 1 ? 28.5f : 0.f;
            }
    UpdateGameSettings();
}

// On is the default, so the first press with nothing stored switches smoothing off, both in the
// preference and in the live look object.
void GameSettings::SetSmooth() {
    int on = Prefs::GetInt("CameraSmooth", 1) == 1 ? 0 : 1;
    Prefs::SetInt("CameraSmooth", on);
    if (ThisIsLevelScene)
        if (Player* p = Player::InstanceOrNull())
            if (MouseLook* look = PlayerLook(*p)) look->smooth = on == 1;
    SetRowText(ButtonSmoothCamera.get(), Row(Pick(kSmooth), Pick(on == 1 ? kSmoothOn : kSmoothOff)));
}

// Only the preference changes here; nothing is scheduled or cancelled by this handler.
void GameSettings::SetMobileNotifications() {
    int on = Prefs::GetInt("MobileNotifications", 1) == 1 ? 0 : 1;
    Prefs::SetInt("MobileNotifications", on);
    UpdateGameSettings();
    Buzz();
}

// ---- frame rate and quality -----------------------------------------------------------------

void GameSettings::SetFPS() {
    WindowSystem& window = Services::Get().window();
    // Comparing floats exactly works because this window stores just 30 and 60, and both are
    // exact. Going down to 30 takes effect at once, while going up needs a further step.
    if (Prefs::GetFloat("GameFPS", 60) == 60) {
        Prefs::SetFloat("GameFPS", 30);
        window.SetTargetFrameRate(30);
    } else {
        // Nothing is stored on this path. With 8 cores the warning opens and Confirm60fps makes
        // the change; with another count a notice names the number of cores, and the rate stays
        // where it was.
        int cores = Services::Get().device().ProcessorCount();
        if (cores == 8) {
            if (GameObject* w = Child("WarningFPS")) w->SetActive(true);
        } else if (GameObject* w = Child("NoProccessorsCount")) {
            w->SetActive(true);
            if (GameObject* label = Part(w, "Text"))
                if (auto* t = label->GetComponent<Text>()) t->SetText(Pick(kCores) + std::to_string(cores));
        }
    }
    UpdateGameSettings();
    Buzz();
}

// Completes the change that SetFPS only proposed: the rate is stored for later starts and also
// given to the window now.
void GameSettings::Confirm60fps() {
    Prefs::SetFloat("GameFPS", 60);
    Services::Get().window().SetTargetFrameRate(60);
    HideChild("WarningFPS");
    UpdateGameSettings();
    Buzz();
}

// Each quality button carries its mark as child 0. A stored 8 becomes 80, so "Button80" shows its
// mark and the other four hide theirs.
void GameSettings::ShowQualityMark() {
    GameObject* w = Child("QualityRenderWindow");
    if (!w) return;
    int chosen = static_cast<int>(std::lround(RenderQuality() * 10));
    for (int q = 60; q <= 100; q += 10)
        if (GameObject* b = Part(w, "Button" + std::to_string(q)))
            if (GameObject* mark = b->GetChild(0)) mark->SetActive(q == chosen);
}

void GameSettings::ButtonClickRenderQuaility() {
    if (GameObject* w = Child("QualityRenderWindow")) w->SetActive(true);
    ShowQualityMark();
    UpdateGameSettings();
    Buzz();
}

// Takes tenths, not percent: 7 means 70%. A value outside 6 to 10 is refused before anything is
// stored, which also keeps out 0, the value RenderQuality reads as no choice.
void GameSettings::RenderQualityWindowChangeQUALITY(int32_t value) {
    if (value < 6 || value > 10) {
        Log::Warn("[GameSettings] render quality {} is not one of 6..10; nothing changes", value);
        return;
    }
    Prefs::SetFloat("RenderQuality", static_cast<float>(value));
    // Applies the new resolution at once when a Provider exists; otherwise the value is just
    // stored.
    if (Provider* p = Provider::InstanceOrNull()) p->SetResolution(static_cast<float>(value));
    UpdateGameSettings();
    ShowQualityMark();
    Buzz();
}

// ---- aim marker -----------------------------------------------------------------------------

void GameSettings::ShowAimRow(int index) {
    GameObject* row = ButtonAIM.get();
    // An empty row needs its own case in the count below, since 0 - 1 would wrap round to a huge
    // size_t and the loop would run past the children.
    if (!row) return;
    // The row's last child is its caption; the ones before it are the markers.
    size_t markers = row->childCount() > 0 ? row->childCount() - 1 : 0;
    // With six children and index 2, children 0 to 4 are visited and only the third stays on. An
    // index beyond the markers turns them all off.
    for (size_t i = 0; i < markers; ++i) row->GetChild(i)->SetActive(static_cast<int>(i) == index);
}

// Steps to the next marker and returns to 0 after the last one, kAimMarkers - 1. A stored -1 also
// leads to 0.
void GameSettings::SetAIM() {
    int current = Prefs::GetInt("AIM", 0);
    // A stored value outside the markers starts the round again.
    int next = current >= 0 && current < kAimMarkers - 1 ? current + 1 : 0;
    Prefs::SetInt("AIM", next);
    ShowAimRow(next);
    if (!ThisIsLevelScene) return;
    UI* ui = UI::InstanceOrNull();
    GameObject* aims = ui ? ui->gameObject().FindChild("AIM") : nullptr;
    if (!aims) return;
    // Under the HUD's "AIM" object every child is a marker, so none is left out here as the
    // caption is in the settings row.
    for (size_t i = 0; i < aims->childCount(); ++i) aims->GetChild(i)->SetActive(static_cast<int>(i) == next);
    GameObject* shown = aims->GetChild(static_cast<size_t>(next));
    if (!shown) Log::Warn("[GameSettings] the HUD has no aim marker {}", next);
    // The HUD's reference has to follow the switch, or it would go on naming the marker just
    // hidden. It becomes null when the HUD has no marker at this index.
    ui->activeAim = shown ? shown->GetComponent<Image>() : nullptr;
}

// ---- control layout -------------------------------------------------------------------------

void GameSettings::ShowInterfaceWindow() {
    if (GameObject* w = Child("InterfaceStyle")) w->SetActive(true);
}

void GameSettings::SetInterfaceType(const std::string& style) {
    // Checked before storing, so a misspelt name from a button cannot end up in the preference.
    if (style != settings::kAshvaleStyle && style != settings::kClassicStyle) {
        Log::Warn("[GameSettings] '{}' is not a control layout", style);
        return;
    }
    Prefs::SetString(settings::kInterfaceStyle, style);
    if (ThisIsLevelScene)
        if (Player* p = Player::InstanceOrNull()) {
            // Comes before the two selections below: they repeat the current weapon and power so
            // that the layout now in use shows them, and done earlier they would reach the old
            // one.
            p->SelectInterfaceStyle();
            // The new layout shows the firearm in hand and the chosen power too.
            if (GameObject* weapon = p->activeWeapon.get()) p->ChangeWeapon(weapon->name);
            if (PSI* psi = PSI::InstanceOrNull()) psi->ChangePSI(psi->activePsi);
        }
    UpdateGameSettings();
    HideChild("InterfaceStyle");
    Buzz();
}

// ---- sliders --------------------------------------------------------------------------------

void GameSettings::SetSensetivity() {
    Slider* s = sensSlider.get();
    if (!s) return;
    float v = s->value();
    Prefs::SetFloat("CameraSensetivity", v);
    if (ThisIsLevelScene)
        if (Player* p = Player::InstanceOrNull())
            if (MouseLook* look = PlayerLook(*p)) {
                // The same slider drives both axes with different divisors: 14 gives 0.14 for X
                // and about 0.078 for Y.
                look->XSensitivity = v / 100.f;
                look->YSensitivity = v / 180.f;
            }
    SetSliderLabel(s, 94, v);
}

void GameSettings::SetDistanceView() {
    Slider* s = distanceSlider.get();
    if (!s) return;
    float v = s->value();
    Prefs::SetFloat("ViewDistance", v);
    if (ThisIsLevelScene) {
        // Fog end and far clip plane get the same distance, so things are fully fogged where the
        // camera stops drawing them. A slider value of 22 gives 19 for both and 17 for the aim
        // ray.
        if (RenderSettings* rs = RenderSettings::Current()) rs->fogEnd = v - 3;
        Player* p = Player::InstanceOrNull();
        // The player's own camera is preferred, and the main camera serves when there is no player
        // or it has none assigned.
        Camera* cam = p && p->mainCamera ? p->mainCamera.get() : Camera::main();
        if (cam) cam->farClipPlane = v - 3;
        // One unit shorter than at level start: the slider's value as it has always been applied.
        if (p) p->aimRayDistance = v - 5;
    }
    SetSliderLabel(s, 95, v);
}

// The preference is written before ApplyAll, which is given no value and so has to find the new
// volume in the stored settings.
void GameSettings::SetMusicVolume() {
    Slider* s = musicSlider.get();
    if (!s) return;
    Prefs::SetFloat("MusicVolume", s->value() / 100.f);
    SoundVolume::ApplyAll();
    SetSliderLabel(s, 96, s->value());
}

// Works like SetMusicVolume with its own preference: a slider at 40 stores 0.4. A missing slider
// leaves the stored volume alone.
void GameSettings::SetSoundVolume() {
    Slider* s = soundSlider.get();
    if (!s) return;
    Prefs::SetFloat("SoundVolume", s->value() / 100.f);
    SoundVolume::ApplyAll();
    SetSliderLabel(s, 97, s->value());
}

// Outside a level scene the slider has no effect and nothing is stored. In a level the value is
// turned into an ambient colour by LevelEngine.
void GameSettings::SetGameBrightness() {
    Slider* s = brightnessSlider.get();
    if (!s || !ThisIsLevelScene) return;
    float v = s->value();
    Prefs::SetFloat("GameBrightness", v);
    if (RenderSettings* rs = RenderSettings::Current()) rs->ambientColor = LevelEngine::AmbientFor(v);
}

// ---- helper notifications -------------------------------------------------------------------

namespace {
// Pairs each reminder's preference with the place of its switch in the panel. The order matters,
// because the handlers below pick their entry by position.
constexpr std::pair<const char*, const char*> kHelpers[] = {
    {"helper_saveReminder", "Content/SaveReminder"},
    {"helper_weaponsUpgrade", "Content/WeaponsUpgrade"},
    {"helper_hpIncrease", "Content/HpIncrease"},
    {"helper_mpIncrease", "Content/MpIncrease"},
    {"helper_armorIncrease", "Content/ArmorIncrease"}};
}  // namespace

// The selectors are set from the stored values before the panel is shown, so it opens with the
// right choices. A reminder with nothing stored counts as on.
void GameSettings::ShowHelperNotificationsPanel() {
    GameObject* panel = helperNotificationsPanel.get();
    if (!panel) return;
    for (auto [key, path] : kHelpers)
        if (GameObject* g = Part(panel, path))
            if (auto* sel = g->GetComponentInChildren<ContentSelector>(true))
                sel->SetActiveElement(Prefs::GetInt(key, 1));
    panel->SetActive(true);
    Buzz();
}

// Reads the choice from the selector rather than flipping the stored value, so the two cannot
// drift apart: index 1 stores 1, and index 0 or anything higher than 1 stores 0. A missing panel
// or selector, or a negative index, falls back to flipping.
void GameSettings::SwitchHelper(const char* key, const char* path) {
    GameObject* panel = helperNotificationsPanel.get();
    GameObject* g = Part(panel, path);
    auto* sel = g ? g->GetComponentInChildren<ContentSelector>(true) : nullptr;
    // The selector's items are off (0) and on (1); without one the switch simply flips.
    int on = sel && sel->currSelectedElementIndex >= 0 ? (sel->currSelectedElementIndex == 1 ? 1 : 0)
                                                       : (Prefs::GetInt(key, 1) == 1 ? 0 : 1);
    Prefs::SetInt(key, on);
}

// This handler and the four after it differ only in their kHelpers position, so reordering that
// table would make them store the wrong reminder.
void GameSettings::HelperNotificationsSwitchSaveReminder() {
    SwitchHelper(kHelpers[0].first, kHelpers[0].second);
}
void GameSettings::HelperNotificationsSwitchWeaponsUpgrade() {
    SwitchHelper(kHelpers[1].first, kHelpers[1].second);
}
void GameSettings::HelperNotificationsSwitchHpIncrease() {
    SwitchHelper(kHelpers[2].first, kHelpers[2].second);
}
void GameSettings::HelperNotificationsSwitchMpIncrease() {
    SwitchHelper(kHelpers[3].first, kHelpers[3].second);
}
void GameSettings::HelperNotificationsSwitchArmorIncrease() {
    SwitchHelper(kHelpers[4].first, kHelpers[4].second);
}

// ---- slot repair ----------------------------------------------------------------------------

void GameSettings::ShowFixSaveWindow() {
    GameObject* w = Child("FixSaveWindow");
    if (!w) return;
    // All panes are hidden first, so the result of an earlier repair does not show beside the new
    // question.
    for (const char* sub : {"NoInGameMode", "ConfirmWindow", "SuccesfullWindow", "FailedWindow"})
        HideChild(std::string("FixSaveWindow/") + sub);
    // During a level the window only explains that repair is not available; the slot buttons are
    // neither updated nor shown.
    if (ThisIsLevelScene) {
        HideChild("FixSaveWindow/ConfirmWindow");
        if (GameObject* no = Child("FixSaveWindow/NoInGameMode")) no->SetActive(true);
    } else {
        Provider* p = Provider::InstanceOrNull();
        // Without a Provider, default entries take the place of real slot data, so the buttons are
        // still brought up to date.
        std::vector<LoadSlotData> slots =
            p ? p->GetLoadSlotsData() : std::vector<LoadSlotData>(Provider::kSlotCount);
        // Bounded by both lists, as the number of buttons comes from the scene and may differ from
        // the number of slots.
        for (size_t k = 0; k < fixLoadButtons.size() && k < slots.size(); ++k) {
            Button* b = fixLoadButtons[k].get();
            if (!b) continue;
            bool has = slots[k].containSave;
            // Child 1 is the look of a filled slot and child 2 that of an empty one, so exactly
            // one of them is switched on. Only a filled slot can be pressed.
            if (GameObject* filled = b->gameObject().GetChild(1)) filled->SetActive(has);
            if (GameObject* empty = b->gameObject().GetChild(2)) empty->SetActive(!has);
            b->SetInteractable(has);
        }
        if (GameObject* c = Child("FixSaveWindow/ConfirmWindow")) c->SetActive(true);
    }
    w->SetActive(true);
    Buzz();
}

// Tests the level scene again, although ShowFixSaveWindow offers no confirmation there, because
// this method can also be called by its registered name. The first obstacle found becomes the
// reason, and RepairSlot is reached only when there is none.
void GameSettings::ConfirmFixSaveFile(int32_t slot) {
    Provider* p = Provider::InstanceOrNull();
    std::string why;
    bool repaired = false;
    if (ThisIsLevelScene)
        why = "no repair during a level";
    else if (!p)
        why = "there is no game state";
    else
        repaired = p->RepairSlot(slot, why);
    HideChild("FixSaveWindow/ConfirmWindow");
    if (repaired) {
        if (GameObject* ok = Child("FixSaveWindow/SuccesfullWindow")) ok->SetActive(true);
    } else {
        // The reason goes to the log and also onto the failure pane, after the translated text:
        // "The slot could not be repaired: there is no game state". The reasons set here are in
        // English in every language.
        Log::Warn("[GameSettings] slot {} was not repaired: {}", slot, why);
        if (GameObject* failed = Child("FixSaveWindow/FailedWindow")) {
            failed->SetActive(true);
            if (GameObject* label = Part(failed, "Text"))
                if (auto* t = label->GetComponent<Text>())
                    t->SetText(std::string(Pick(kRepairFailed)) + ": " + why);
        }
    }
    Buzz();
}

// The quoted names are what lookups by name have to match, so the unusual spellings, such as
// "SetSensetivity" or "ButtonCamerMode", must stay the same as in the data that uses them.
ASH_REGISTER(GameSettings, Component) {
    using G = GameSettings;
    t.Field("ThisIsLevelScene", &G::ThisIsLevelScene);
    t.Field("ButtonLanguage", &G::ButtonLanguage);
    t.Field("ButtonVibration", &G::ButtonVibration);
    t.Field("ButtonViewField", &G::ButtonViewField);
    t.Field("ButtonRenderQuality", &G::ButtonRenderQuality);
    t.Field("ButtonFPS", &G::ButtonFPS);
    t.Field("ButtonAutoFire", &G::ButtonAutoFire);
    t.Field("ButtonCamerMode", &G::ButtonCamerMode);
    t.Field("ButtonInterfaceStyle", &G::ButtonInterfaceStyle);
    t.Field("ButtonAIM", &G::ButtonAIM);
    t.Field("ButtonFixSave", &G::ButtonFixSave);
    t.Field("ButtonSmoothCamera", &G::ButtonSmoothCamera);
    t.Field("ButtonMobileNotifications", &G::ButtonMobileNotifications);
    t.Field("sensSlider", &G::sensSlider);
    t.Field("distanceSlider", &G::distanceSlider);
    t.Field("musicSlider", &G::musicSlider);
    t.Field("soundSlider", &G::soundSlider);
    t.Field("brightnessSlider", &G::brightnessSlider);
    t.Field("helperNotificationsPanel", &G::helperNotificationsPanel);
    t.Field("fixLoadButtons", &G::fixLoadButtons);
    t.Method("ShowWindow", &G::ShowWindow);
    t.Method("HideWindow", &G::HideWindow);
    t.Method("IsOpen", &G::IsOpen);
    t.Method("UpdateGameSettings", &G::UpdateGameSettings);
    t.Method("ShowSelectLanguageWindow", &G::ShowSelectLanguageWindow);
    t.Method("SetLanguage", &G::SetLanguage);
    t.Method("SetVibration", &G::SetVibration);
    t.Method("SetFPS", &G::SetFPS);
    t.Method("Confirm60fps", &G::Confirm60fps);
    t.Method("ButtonClickRenderQuaility", &G::ButtonClickRenderQuaility);
    t.Method("RenderQualityWindowChangeQUALITY", &G::RenderQualityWindowChangeQUALITY);
    t.Method("SetViewField", &G::SetViewField);
    t.Method("SetAIM", &G::SetAIM);
    t.Method("SwitchAutoFire", &G::SwitchAutoFire);
    t.Method("SetCameraMode", &G::SetCameraMode);
    t.Method("ShowInterfaceWindow", &G::ShowInterfaceWindow);
    t.Method("SetInterfaceType", &G::SetInterfaceType);
    t.Method("SetSmooth", &G::SetSmooth);
    t.Method("SetSensetivity", &G::SetSensetivity);
    t.Method("SetDistanceView", &G::SetDistanceView);
    t.Method("SetMusicVolume", &G::SetMusicVolume);
    t.Method("SetSoundVolume", &G::SetSoundVolume);
    t.Method("SetGameBrightness", &G::SetGameBrightness);
    t.Method("SetMobileNotifications", &G::SetMobileNotifications);
    t.Method("ShowHelperNotificationsPanel", &G::ShowHelperNotificationsPanel);
    t.Method("HelperNotificationsSwitchSaveReminder", &G::HelperNotificationsSwitchSaveReminder);
    t.Method("HelperNotificationsSwitchWeaponsUpgrade", &G::HelperNotificationsSwitchWeaponsUpgrade);
    t.Method("HelperNotificationsSwitchHpIncrease", &G::HelperNotificationsSwitchHpIncrease);
    t.Method("HelperNotificationsSwitchMpIncrease", &G::HelperNotificationsSwitchMpIncrease);
    t.Method("HelperNotificationsSwitchArmorIncrease", &G::HelperNotificationsSwitchArmorIncrease);
    t.Method("ShowFixSaveWindow", &G::ShowFixSaveWindow);
    t.Method("ConfirmFixSaveFile", &G::ConfirmFixSaveFile);
    t.Method("HideChild", &G::HideChild);
}

}  // namespace ash
