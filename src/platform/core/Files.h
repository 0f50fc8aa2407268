#pragma once
// File services for saves, levels and content. Every file the game writes goes through WriteAtomic.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ash::files {

bool Exists(const std::string& path);
std::optional<std::filesystem::file_time_type> LastWriteTime(const std::string& path);
// Files under `dir` whose names match `pattern` ("*" and "?" wildcards), sorted by path.
std::vector<std::string> List(const std::string& dir, std::string_view pattern, bool recursive);
bool Copy(const std::string& from, const std::string& to);
bool Delete(const std::string& path);
bool CreateDirectories(const std::string& path);
std::optional<std::string> ReadAll(const std::string& path);
// Temp file beside the target, flush, fsync, rename, fsync the folder: the target is always either
// the old whole file or the new whole file.
bool WriteAtomic(const std::string& path, std::string_view data, std::string* error = nullptr);
// A single file name typed by a person or read from outside: no separators, no "..", no control
// characters, not empty, not too long.
bool IsSafeFileName(std::string_view name);
bool MatchesPattern(std::string_view name, std::string_view pattern);
std::string Join(const std::string& a, const std::string& b);
// $XDG_DATA_HOME/ashvale, or ~/.local/share/ashvale.
std::string DefaultDataDir();

}  // namespace ash::files
