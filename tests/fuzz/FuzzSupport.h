#pragma once
// What every fuzz target shares: one engine for the whole run on a fresh data folder, the project's
// own assets, and quiet logs. Targets feed each input to the game through the path it takes for that
// kind of file (a file written where the game reads it, then the game's own reader).
#include "platform/core/Engine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ash::fuzz {

// Made on the first call; lives until the process ends.
Engine& Env();
const std::string& DataDir();
// A writable copy of the assets layout: "scenes" and "templates" are copies (targets add files there),
// everything else links to the project's assets.
const std::string& AssetsDir();
// Writes `data` to `path`, replacing what is there.
void Put(const std::string& path, std::string_view data);
inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
// The log's memory grows with every line; a long run forgets it after each input.
void EndInput();

}  // namespace ash::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
