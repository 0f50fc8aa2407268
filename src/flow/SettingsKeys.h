#pragma once
// Preference keys that several parts of the game read, with the one default each.
#include "platform/core/Prefs.h"

#include <string>

namespace ash::settings {

inline constexpr const char* kInterfaceStyle = "InterfaceStyle";
inline constexpr const char* kAshvaleStyle = "Ashvale";
inline constexpr const char* kClassicStyle = "Classic";
// A player who never chose a control layout gets the game's own.
inline constexpr const char* kDefaultInterfaceStyle = kAshvaleStyle;

inline std::string InterfaceStyle() {
    return Prefs::GetString(kInterfaceStyle, kDefaultInterfaceStyle);
}

}  // namespace ash::settings
