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
// No file the game reads (save, level, layout, language table, template) is anywhere near this big;
// a bigger one is refused before it is read into memory.
inline constexpr size_t kMaxReadBytes = size_t{64} << 20;
// The whole of a regular file; none for a missing file, and none with a log line naming the file for
// one that is not a regular file or is bigger than `limit`.
std::optional<std::string> ReadAll(const std::string& path, size_t limit = kMaxReadBytes);
// Temp file beside the target, flush, fsync, rename, fsync the folder: the target is always either
// the old whole file or the new whole file.
bool WriteAtomic(const std::string& path, std::string_view data, std::string* error = nullptr);
// Removes the temporary files WriteAtomic leaves in `dir` and below when the process dies before its rename.
// Only at start: the game is the only writer of its folders. Returns how many went.
int RemoveStaleTemporaries(const std::string& dir);
// A single file name typed by a person or read from outside: no separators, no "..", no control
// characters, not empty, not too long.
bool IsSafeFileName(std::string_view name);
// Whether `path`, its symbolic links followed, lies inside `folder` (a missing file counts by where it
// would be).
bool StaysInside(const std::string& folder, const std::string& path);
// `folder`/`name` for a safe name, when that path (its symbolic links followed) still lies inside
// `folder`; otherwise empty with the reason in `error`.
std::string PathInside(const std::string& folder, std::string_view name, std::string& error);
bool MatchesPattern(std::string_view name, std::string_view pattern);
std::string Join(const std::string& a, const std::string& b);
// $XDG_DATA_HOME/ashvale, or ~/.local/share/ashvale.
std::string DefaultDataDir();

}  // namespace ash::files
