/*
 * Builds achievement lists in code, so that tests do not depend on the shipped one. Entry derives
 * the texts and the icon name from the ident, which lets a test predict what a window should show,
 * and MakeList puts the entries on a new object. The remaining helpers observe or prepare saving
 * through the log and the two files in the data folder.
 */
#pragma once
// An achievement list on a fresh engine with a temporary data folder.
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "progression/AchievementNotices.h"
#include "progression/Achievements.h"
#include "support/TestEngine.h"

#include <string>
#include <vector>

namespace ash::test {

class ProgressionTest : public EngineTest {
  protected:
    // Entry("Hero", 1) gives the names "ru Hero" and "en Hero" and the icon "achievements/Hero".
    // Tests compare with these exact strings.
    static Achievement Entry(std::string ident, int32_t target) {
        Achievement a;
        a.ident = std::move(ident);
        a.targetProgress = target;
        a.ruName = "ru " + a.ident;
        a.enName = "en " + a.ident;
        a.ruDescr = "ru descr " + a.ident;
        a.enDescr = "en descr " + a.ident;
        a.icon.name = "achievements/" + a.ident;
        return a;
    }
    // A list of its own on a new root object.
    Achievements* MakeList(std::vector<Achievement> list, const std::string& name = "Achievements") {
        GameObject* go = GameObject::Create(name);
        auto* a = go->AddComponent<Achievements>();
        // The entries are put in after the component has been added, and replace whatever it held.
        a->achievementsBD = std::move(list);
        return a;
    }
    std::vector<Achievement> SmallList() {
        return {Entry("FirstBlood", 1), Entry("Butcher", 3), Entry("Hero", 1)};
    }
    // Saves are counted by their log line, so this text must stay equal to the one the list
    // writes.
    static size_t Saves() { return Log::Count("[Ashvale] Achievements Progress Was Saved"); }
    std::string MainFile() const { return dataDir + "/a.assets"; }
    std::string ReserveFile() const { return dataDir + "/ar.assets"; }
    // A failed assertion leaves this helper alone; the calling test goes on, with the failure
    // recorded.
    static void WriteFile(const std::string& path, const std::string& text) {
        ASSERT_TRUE(files::WriteAtomic(path, text));
    }
};

}  // namespace ash::test
