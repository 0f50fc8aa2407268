/*
 * Holds the single current achievements service, implements the local one and lets a component
 * drive whichever is installed. GoogleAchievements fetches the service anew for each action
 * through Current, so a replacement made by Install takes effect at the next call. The local
 * service must be activated and then signed in before it accepts progress. Its calls are recorded
 * whether they succeed or not, and the component turns the returned flag into a log line.
 */
#include "progression/GoogleAchievements.h"

#include "platform/core/Log.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/Registry.h"
#include "progression/AchievementsService.h"

namespace ash {

namespace {
// A function-local static is built on first use, so the slot is ready even for a caller that runs
// during static initialization.
std::unique_ptr<AchievementsService>& Slot() {
    static std::unique_ptr<AchievementsService> s = std::make_unique<LocalAchievementsService>();
    return s;
}
}  // namespace

AchievementsService& AchievementsService::Current() {
    return *Slot();
}

// Replacing the service destroys the previous one, so a reference obtained from Current must not
// be kept across this call. Null puts a fresh local service in place, with no calls, progress or
// sign-in.
void AchievementsService::Install(std::unique_ptr<AchievementsService> service) {
    Slot() = service ? std::move(service) : std::make_unique<LocalAchievementsService>();
}

// Passes `ok` back so that callers can log the call and return its result in one statement.
bool LocalAchievementsService::Record(std::string op, const std::string& id, double value, bool ok) {
    calls_.push_back({std::move(op), id, value, ok});
    return ok;
}

void LocalAchievementsService::Activate() {
    active_ = true;
    Record("activate", {}, 0, true);
}

// Fails before Activate. A refused attempt also clears an earlier sign-in, because the state is
// assigned anew each time.
bool LocalAchievementsService::SignIn() {
    signedIn_ = active_ && signInAllowed;
    return Record("signIn", {}, 0, signedIn_);
}

bool LocalAchievementsService::ShowAchievements() {
    // There is no screen of the service on the desktop.
    return Record("show", {}, 0, false);
}

bool LocalAchievementsService::ReportProgress(const std::string& id, double percent) {
    bool ok = signedIn_ && !id.empty();
    // Reported progress never falls: 40 followed by 25 leaves 40, while the call log still holds
    // the 25.
    if (ok) progress_[id] = std::max(progress_[id], percent);
    return Record("report", id, percent, ok);
}

bool LocalAchievementsService::Increment(const std::string& id, int steps) {
    bool ok = signedIn_ && !id.empty() && steps > 0;
    // Steps add up in the same map that ReportProgress writes, so using both for one id mixes
    // steps with percent.
    if (ok) progress_[id] += steps;
    return Record("increment", id, steps, ok);
}

// Activate has to come first, since the local service refuses a sign-in while inactive.
void GoogleAchievements::Start() {
    AchievementsService& service = AchievementsService::Current();
    service.Activate();
    if (!service.SignIn())
        Log::Info("[GoogleAchievements] the player is not signed in to the achievements service");
}

void GoogleAchievements::ShowAchievementsUI() {
    if (!AchievementsService::Current().ShowAchievements())
        Log::Info("[GoogleAchievements] the achievements service has no screen to show here");
}

void GoogleAchievements::UnlockAchievement(const std::string& id) {
    if (AchievementsService::Current().ReportProgress(id, 100))
        Log::Info("Achievement Succesfull Unlocked");
    else
        Log::Warn("[GoogleAchievements] achievement '{}' was not unlocked", id);
}

// Goes to the platform service and leaves the game's own Achievements list untouched.
void GoogleAchievements::AddAchievementProgress(const std::string& id) {
    if (AchievementsService::Current().Increment(id, 1))
        Log::Info("Progress Succesfull Added");
    else
        Log::Warn("[GoogleAchievements] progress of achievement '{}' was not added", id);
}

ASH_REGISTER(GoogleAchievements, Component) {
    t.Method("ShowAchievementsUI", &GoogleAchievements::ShowAchievementsUI);
    t.Method("UnlockAchievement", &GoogleAchievements::UnlockAchievement);
    t.Method("AddAchievementProgress", &GoogleAchievements::AddAchievementProgress);
}

}  // namespace ash
