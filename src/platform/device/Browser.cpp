/*
 * Filters addresses before a browser sees them: Open runs IsWebAddress and only then calls the
 * back end's OpenChecked.
 */
#include "platform/device/Browser.h"

#include "platform/core/Log.h"

namespace ash {

bool SystemBrowser::IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("https://"))
        rest = url.substr(8);
    else if (url.starts_with("http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/') return false;
    // The unsigned cast keeps bytes above 0x7F from comparing as negative, so UTF-8 text passes.
    for (char c : rest)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    return true;
}

bool SystemBrowser::Open(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Warn("[Browser] '{}' is not a web address; nothing opened", url);
        return false;
    }
    return OpenChecked(std::string(url));
}

bool RecordingBrowser::OpenChecked(const std::string& url) {
    Log::Info("[Browser] open {}", url);
    opened.push_back(url);
    return true;
}

}  // namespace ash
