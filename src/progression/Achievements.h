#pragma once
// The achievement list and its progress for the whole run. Game events add progress by key; a save
// follows a short delay after the last change, to the main file and its reserve copy in the data
// folder.
#include "platform/core/SingleInstance.h"
#include "progression/Achievement.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

class Achievements : public SingleInstance<Achievements> {
  public:
    static constexpr const char* kTypeName = "Achievements";
    static constexpr const char* kMainFile = "a.assets";
    static constexpr const char* kReserveFile = "ar.assets";

    std::vector<Achievement> achievementsBD;  // display order
    std::string savePath;
    std::string savePathReserv;
    bool _saveDelayProcess = false;
    float _saveDelayTimer = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Raises one entry by 1 and schedules a save `saveDelay` seconds of game time later; a call
    // before that starts the delay again. Unknown keys and complete entries change nothing.
    void AddAchievementProgress(const std::string& ident, float saveDelay);
    // Reads the main file into the list; when the main file is damaged, the reserve copy. Without a
    // main file nothing changes.
    void LoadProgress();
    void SaveProgress();
    void SaveProgressReserv();
    int32_t GetCompleteCount() const;

    const Achievement* Find(std::string_view ident) const;
    // The file's text for the current list.
    std::string BuildProgressText() const;
    void ComputePaths();

  protected:
    void OnAwakeInternal() override;

  private:
    struct StagedEntry {
        size_t index;
        int32_t progress;
        bool complete;
    };
    // Nothing when the text is not a whole progress document; `error` says why.
    std::optional<std::vector<StagedEntry>> ParseProgressText(std::string_view text,
                                                              std::string& error) const;
    bool WriteCopy(const std::string& path);
    void FlushPendingSave();

    bool _duplicate = false;
};

}  // namespace ash
