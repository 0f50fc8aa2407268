#pragma once
// Named int/float/text preferences, kept in one XML file in the data folder ("prefs.xml").
// Changes are written atomically at the end of a frame, at most once a second (a dragged slider changes
// a value every frame), and at shutdown.
#include <string>
#include <string_view>

namespace ash {

class Prefs {
  public:
    // Loads the store of `dataDir` (creating the folder). Called by the engine; tests may call it.
    static void Open(const std::string& dataDir);
    static void Close();  // saves and forgets
    static std::string FilePath();

    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetInt(std::string_view key, int v);
    static void SetFloat(std::string_view key, float v);
    static void SetString(std::string_view key, std::string_view v);
    static bool HasKey(std::string_view key);
    // The stored value as text whatever its kind (invariant numbers); empty when absent.
    static std::string GetAsText(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes now if anything changed; false (logged) when the file cannot be written.
    static bool Save();
    static bool dirty();
};

}  // namespace ash
