#pragma once
// The fonts text is set in: families found through fontconfig among the installed font packages, a
// chain per family and style that covers the game's scripts, and a per-character fallback. A face is
// shared by the shaper (HarfBuzz, in font units, so layout never depends on a pixel size) and the
// window's glyph atlas (FreeType, in pixels).
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;

namespace ash {

struct FontFace {
    FT_FaceRec_* ft = nullptr;
    hb_font_t* hb = nullptr;  // scaled to the em in font units
    std::string path;
    int index = 0;
    bool bold = false, italic = false;  // what the file itself draws
    float unitsPerEm = 1000;
    float ascender = 0, descender = 0;  // font units; descender below the baseline is negative
    bool Covers(char32_t c) const;
};

// Where fonts come from. Tests narrow it to show what happens when fonts are missing.
struct FontSources {
    bool fontconfig = true;
    // Tried in order when fontconfig finds none of the default families.
    std::vector<std::string> files = {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                      "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
                                      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"};
};

class FontSet {
  public:
    explicit FontSet(FontSources sources = {});
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // False when no font at all could be opened (the reason is logged once).
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // The faces to try in order for `family` ("default" or empty: the game's own) in a style; empty
    // when there is no font. A family that is not installed is logged once and replaced by the default.
    const std::vector<FontFace*>& Chain(const std::string& family, bool bold, bool italic);
    // Any installed face that has the character; null when none has.
    FontFace* FallbackFor(char32_t c);
    std::vector<std::string> files() const;

  private:
    FontFace* Open(const std::string& path, int index, bool bold, bool italic);
    FontFace* FindFamily(const std::string& family, bool bold, bool italic);

    FontSources sources_;
    FT_LibraryRec_* ft_ = nullptr;
    bool fcReady_ = false;
    std::string error_;
    std::vector<std::unique_ptr<FontFace>> faces_;
    std::map<std::string, std::vector<FontFace*>> chains_;  // "family|style"
    std::unordered_map<char32_t, FontFace*> fallback_;
    std::unordered_set<std::string> reported_;  // families already logged as missing
};

}  // namespace ash
