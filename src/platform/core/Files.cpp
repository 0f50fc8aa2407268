/*
 * Reads, writes, lists and removes files, and decides whether names and paths stay within a
 * folder. List filters names through MatchesPattern; WriteAtomic uses it to clear leftovers beside
 * one target, and RemoveStaleTemporaries uses it over a whole tree, so both depend on the same
 * temporary name form. Copy is ReadAll followed by WriteAtomic and takes on the limits of both.
 * PathInside runs IsSafeFileName on the bare name before StaysInside looks at the joined path. No
 * state is kept between calls.
 */
#include "platform/core/Files.h"

#include "platform/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace ash::files {

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// A missing file and an unreadable one both give nullopt, so a caller cannot tell them apart.
std::optional<fs::file_time_type> LastWriteTime(const std::string& path) {
    std::error_code ec;
    auto t = fs::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return t;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    // Iterative wildcard match with backtracking on the last '*'.
    size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // Let the star match nothing at first and remember where to resume. For "aab" against
            // "*ab", the first 'a' matches, the second 'a' fails against 'b', the star then takes
            // one character and "ab" matches from index 1.
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            // Each retry gives the star one more character. mark only grows, so the loop ends.
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::vector<std::string> List(const std::string& dir, std::string_view pattern, bool recursive) {
    std::vector<std::string> out;
    std::error_code ec;
    // A missing folder is an empty list, not an error.
    if (!fs::is_directory(dir, ec)) return out;
    auto visit = [&](const fs::directory_entry& e) {
        // The error code set here does not stop the walk: increment(ec) overwrites it before the
        // loop tests it again.
        if (e.is_regular_file(ec) && MatchesPattern(e.path().filename().string(), pattern))
            out.push_back(e.path().string());
    };
    if (recursive) {
        for (auto it =
                 fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            visit(*it);
    } else {
        for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
             it.increment(ec))
            visit(*it);
    }
    // Directory iteration has no defined order, so sorting is what makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

// The whole file passes through memory, so ReadAll's default limit of 64 MiB applies. The copy
// gets the mode WriteAtomic sets, not that of the source.
bool Copy(const std::string& from, const std::string& to) {
    auto data = ReadAll(from);
    if (!data) {
        Log::Error("copy: cannot read '{}'", from);
        return false;
    }
    std::string err;
    if (!WriteAtomic(to, *data, &err)) {
        Log::Error("copy: cannot write '{}': {}", to, err);
        return false;
    }
    return true;
}

// A path that does not exist gives false without a log line, because remove reports that case
// without an error.
bool Delete(const std::string& path) {
    std::error_code ec;
    bool removed = fs::remove(path, ec);
    if (ec) Log::Error("delete '{}': {}", path, ec.message());
    return removed && !ec;
}

bool CreateDirectories(const std::string& path) {
    std::error_code ec;
    // The return value is ignored because it is false when the folder already exists, which counts
    // as success here.
    fs::create_directories(path, ec);
    if (ec) Log::Error("cannot create folder '{}': {}", path, ec.message());
    return !ec;
}

std::optional<std::string> ReadAll(const std::string& path, size_t limit) {
    // Before opening: opening a fifo waits for a writer, and a device never ends.
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return std::nullopt;
    if (!fs::is_regular_file(st)) {
        Log::Error("'{}' is not a regular file; not read", path);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const auto size = static_cast<long long>(in.tellg());
    in.seekg(0, std::ios::beg);
    // tellg gives -1 on failure, so the sign is tested before the cast to unsigned. A file of
    // exactly `limit` bytes is accepted.
    if (size < 0 || static_cast<unsigned long long>(size) > limit) {
        Log::Error("'{}' is {} bytes, more than the {} a game file may hold; not read", path, size, limit);
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    // Only the input stream is tested. Inserting an empty file sets the fail bit on ss, yet an
    // empty file is a valid result and comes back as an empty string.
    if (in.bad()) return std::nullopt;
    return ss.str();
}

bool WriteAtomic(const std::string& path, std::string_view data, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + std::strerror(errno);
        return false;
    };
    fs::path target(path);
    fs::path dir = target.parent_path();
    // A bare name such as "save.dat" has no parent path, and the temporary file needs a folder to
    // go in.
    if (dir.empty()) dir = ".";
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The temporary file shares the target's folder because rename replaces a file atomically only
    // within one file system.
    const std::string tmpPrefix = "." + target.filename().string() + ".tmp-";
    // Leftovers of a writer that was killed before its rename; the game is the only writer.
    for (const std::string& stale : List(dir.string(), tmpPrefix + "*", false)) ::unlink(stale.c_str());
    std::string tmpl = (dir / (tmpPrefix + "XXXXXX")).string();
    // mkstemp replaces the six X characters in place, so it needs a writable, zero-terminated
    // buffer.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    int fd = mkstemp(buf.data());
    if (fd < 0) return fail("cannot create a temporary file in " + dir.string());
    std::string tmp(buf.data());
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            // A signal interrupted the call before anything was written, so the same bytes are
            // tried again.
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail("write failed");
        }
        // write may take fewer bytes than asked, so the loop moves on by what was really written.
        p += w;
        left -= static_cast<size_t>(w);
    }
    // The data must reach the disk before the rename; otherwise a power loss could leave the new
    // name on an incomplete file.
    if (::fsync(fd) != 0) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail("fsync failed");
    }
    ::fchmod(fd, 0644);
    ::close(fd);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return fail("rename failed");
    }
    // Syncing the folder makes the rename itself durable. The target is already replaced by now,
    // so a failure here does not change the result.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

int RemoveStaleTemporaries(const std::string& dir) {
    int removed = 0;
    // The six question marks stand for the characters mkstemp fills in, so ".slot.sav.tmp-a1B2c3"
    // matches and "slot.sav" does not. List returns a finished snapshot, so unlinking does not
    // disturb the directory walk.
    for (const std::string& stale : List(dir, ".*.tmp-??????", true))
        if (::unlink(stale.c_str()) == 0) ++removed;
    if (removed > 0) Log::Info("removed {} temporary file(s) an interrupted save left in '{}'", removed, dir);
    return removed;
}

bool StaysInside(const std::string& folder, const std::string& path) {
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    const fs::path real = fs::weakly_canonical(path, ec);
    if (ec) return false;
    // The comparison goes by whole path components. For folder "/data/saves", the path
    // "/data/saves2/x" gives "../saves2/x" and is refused, though it starts with the same text.
    // The folder itself gives "." and is accepted.
    auto rel = real.lexically_relative(base);
    return !rel.empty() && *rel.begin() != "..";
}

std::string PathInside(const std::string& folder, std::string_view name, std::string& error) {
    // This must come before the join: an absolute right-hand side would replace the folder in the
    // path operator.
    if (!IsSafeFileName(name)) {
        error = "\"" + std::string(name) + "\" is not a plain file name";
        return {};
    }
    std::string full = (fs::path(folder) / std::string(name)).string();
    // A link inside the folder may still point out of it.
    if (!StaysInside(folder, full)) {
        error = "\"" + std::string(name) + "\" leads out of '" + folder + "'";
        return {};
    }
    return full;
}

bool IsSafeFileName(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    if (name == "." || name == "..") return false;
    if (name.find("..") != std::string_view::npos) return false;
    // Reading the bytes as unsigned keeps UTF-8 bytes from 0x80 up out of the control character
    // test; as signed values they would be negative and refused.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) return false;
        if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
            c == '|')
            return false;
    }
    return name.front() != ' ' && name.back() != ' ' && name.back() != '.';
}

// When `b` is absolute the result is `b` alone.
std::string Join(const std::string& a, const std::string& b) {
    return (fs::path(a) / b).string();
}

std::string DefaultDataDir() {
    // A variable that is set but empty is treated as unset. With neither variable usable, the
    // system's temporary folder is the last resort.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (fs::path(x) / "ashvale").string();
    if (const char* h = std::getenv("HOME"); h && *h) return (fs::path(h) / ".local/share/ashvale").string();
    return (fs::temp_directory_path() / "ashvale").string();
}

}  // namespace ash::files
