/*
 * Shows the player that a save failed, driven by the Provider's SaveFailed signal. Awake fills in
 * the window references and connects the signal; each failure then goes through Show, which uses
 * the HUD when one is active and otherwise opens the component's own window. Update closes that
 * window again once its time is up, so Show and Update share shownFor_.
 */
#include "state/SaveFailureNotice.h"

#include "hud/UI.h"
#include "localization/LanguageEngine.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/ui/Graphic.h"
#include "state/Provider.h"
#include "platform/core/FieldTraitsJson.h"

#include <filesystem>

namespace ash {
namespace {

// Russian, English, German, French, Spanish, Korean: the six the HUD's notices choose from.
constexpr const char* kTexts[6] = {
    "Игра не сохранена: нет места или папка закрыта для записи. Прежние сохранения целы.",
    "The game was not saved: the disk is full or the folder cannot be written. Earlier saves are kept.",
    "Das Spiel wurde nicht gespeichert: Der Speicher ist voll oder der Ordner ist schreibgeschützt. "
    "Frühere Spielstände bleiben erhalten.",
    "La partie n'a pas été sauvegardée : le disque est plein ou le dossier est protégé en écriture. Les "
    "sauvegardes précédentes sont conservées.",
    "La partida no se ha guardado: el disco está lleno o la carpeta no admite escritura. Se conservan las "
    "partidas guardadas anteriores.",
    "게임을 저장하지 못했습니다. 저장 공간이 가득 찼거나 폴더에 쓸 수 없습니다. 이전 저장은 그대로입니다.",
};

// Gives a position in kTexts, so the two must change together; English is 1, not 0, and also
// serves when no LanguageEngine exists or its language has no text here.
int TextIndex() {
    using L = LanguageEngine::Language;
    const LanguageEngine* le = LanguageEngine::InstanceOrNull();
    switch (le ? le->language : L::english) {
        case L::russian:
            return 0;
        case L::german:
            return 2;
        case L::french:
            return 3;
        case L::spanish:
            return 4;
        case L::korean:
            return 5;
        default:
            return 1;
    }
}

// The HUD of a running level, when there is one to show notices.
UI* LevelHud() {
    UI* ui = UI::InstanceOrNull();
    // A HUD that exists but is hidden counts as none, which sends the notice to the window.
    return ui && ui->gameObject().activeInHierarchy() ? ui : nullptr;
}

}  // namespace

void SaveFailureNotice::Awake() {
    // A reference that carries a path is left alone even while it resolves to nothing; only one
    // with neither gets the default.
    if (!window && !window.hasPath()) window = gameObject().FindChild("Window");
    if (!message && !message.hasPath())
        if (GameObject* w = window.get())
            if (GameObject* m = w->FindChild("Message")) message = m->GetComponent<Text>();
    if (!window || !message)
        Log::Error("[SaveFailureNotice] {} has no window with a message", gameObject().Path());
    // Connected even after the error above, because the HUD route needs no window.
    connection_ = Provider::SaveFailed().Connect([this](const SaveFailure& f) { Show(f); });
}

// A path of saves/slot1.xml with the error "disk full" ends the text with (slot1.xml: disk full)
// on its own line.
std::string SaveFailureNotice::MessageFor(const SaveFailure& f) {
    // The file's name and the system's reason: enough to act on.
    return std::string(kTexts[TextIndex()]) + "\n(" + std::filesystem::path(f.path).filename().string() +
           ": " + f.error + ")";
}

void SaveFailureNotice::Show(const SaveFailure& f) {
    if (UI* hud = LevelHud()) {
        hud->ShowNotification(kTexts[0], kTexts[1], kTexts[2], kTexts[3], kTexts[4], kTexts[5]);
        return;
    }
    GameObject* w = window.get();
    Text* m = message.get();
    if (!w || !m) return;  // Awake said so
    m->SetText(MessageFor(f));
    w->SetActive(true);
    // A second failure while the window is open restarts its full showSeconds.
    shownFor_ = 0;
}

void SaveFailureNotice::Update() {
    GameObject* w = window.get();
    if (!w || !w->activeSelf()) return;
    shownFor_ += Time::unscaledDeltaTime();
    if (shownFor_ >= showSeconds) w->SetActive(false);
}

ASH_REGISTER(SaveFailureNotice, Component) {
    t.Field("window", &SaveFailureNotice::window);
    t.Field("message", &SaveFailureNotice::message);
    t.Field("showSeconds", &SaveFailureNotice::showSeconds);
}

}  // namespace ash
