#pragma once
// The platform's achievements service. Phones would put their store's service behind this; on the
// desktop the local service below stands in: it keeps the sign-in state and what was reported, so
// nothing leaves the machine and tests can see every call.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ash {

class AchievementsService {
  public:
    virtual ~AchievementsService() = default;
    virtual void Activate() = 0;
    virtual bool SignIn() = 0;
    virtual bool signedIn() const = 0;
    // The service's own list screen; false when it cannot be shown.
    virtual bool ShowAchievements() = 0;
    virtual bool ReportProgress(const std::string& id, double percent) = 0;
    virtual bool Increment(const std::string& id, int steps) = 0;

    // The service of this platform (the local one unless another was installed).
    static AchievementsService& Current();
    static void Install(std::unique_ptr<AchievementsService> service);
};

class LocalAchievementsService : public AchievementsService {
  public:
    struct Call {
        std::string op;  // "activate", "signIn", "show", "report", "increment"
        std::string id;
        double value = 0;
        bool ok = false;
    };

    bool signInAllowed = true;  // a test may make the local user refuse

    void Activate() override;
    bool SignIn() override;
    bool signedIn() const override { return signedIn_; }
    bool ShowAchievements() override;
    bool ReportProgress(const std::string& id, double percent) override;
    bool Increment(const std::string& id, int steps) override;

    bool active() const { return active_; }
    const std::vector<Call>& calls() const { return calls_; }
    // Per id: reported percent, or the sum of increments.
    const std::map<std::string, double>& progress() const { return progress_; }

  private:
    bool Record(std::string op, const std::string& id, double value, bool ok);

    bool active_ = false;
    bool signedIn_ = false;
    std::vector<Call> calls_;
    std::map<std::string, double> progress_;
};

}  // namespace ash
