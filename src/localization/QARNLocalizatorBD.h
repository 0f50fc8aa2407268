#pragma once
// The language table: one record per text, read once from a data file under assets/ and shared by
// every scene. Lookups are hashed; for duplicate ids or keys the first record in file order wins.
#include "localization/QARNLanguage.h"

#include <nlohmann/json.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ash {

struct QARNLocalizatorBDitem : QARNTexts {
    std::string key;
    int32_t id = 0;
    bool openInEditor = false;  // for the table's editing tool only
};

class QARNLocalizatorBD {
  public:
    static constexpr const char* kDefaultFile = "localization/texts.json";

    QARNLocalizatorBD() = default;
    // `file` is relative to the assets folder (or absolute).
    explicit QARNLocalizatorBD(std::string file) : file_(std::move(file)) {}
    // A table built in memory (tools, tests); it never reads a file.
    static QARNLocalizatorBD FromRecords(std::vector<QARNLocalizatorBDitem> records, int32_t recordID = -1);

    // Reads the file the first time any table names it and shares the result afterwards. A file that
    // cannot be read is logged once and leaves an empty table; then this is false.
    bool Load();
    bool loaded() const { return table_ != nullptr; }
    const std::string& file() const { return file_; }
    void SetFile(std::string file);

    // All records in file order, duplicates included.
    const std::vector<QARNLocalizatorBDitem>& bd() const;
    // The next free id, for the people who edit the table.
    int32_t recordID() const;

    const QARNLocalizatorBDitem* FindById(int32_t id) const;
    const QARNLocalizatorBDitem* FindByKey(std::string_view key) const;

    // Parses the data file's text: {"records": [{"id", "key", "texts": {"Russian": ..., ...}}], "recordID"?}.
    // Records that are malformed are skipped with a line in `errors`. False when the text is not a table.
    static bool Parse(std::string_view json, std::vector<QARNLocalizatorBDitem>& records, int32_t& recordID,
                      std::vector<std::string>& errors);
    static void ClearCache();

  private:
    struct Table;
    static std::map<std::string, std::shared_ptr<const Table>, std::less<>>& Cache();
    std::string file_ = kDefaultFile;
    std::shared_ptr<const Table> table_;
};

// In data the table is named by its file: "bd": "localization/texts.json".
template <>
struct FieldTraits<QARNLocalizatorBD> {
    static constexpr bool kHasRefs = false;
    static std::string Name() { return "language table"; }
    static std::string ToString(const QARNLocalizatorBD& v) { return v.file(); }
    static bool FromString(std::string_view s, QARNLocalizatorBD& v, std::string&) {
        v.SetFile(std::string(s));
        return true;
    }
    static bool FromJson(const nlohmann::json& j, QARNLocalizatorBD& v, std::string& err) {
        if (!j.is_string()) {
            err = "expected the path of a language table";
            return false;
        }
        v.SetFile(j.get<std::string>());
        return true;
    }
    static nlohmann::json ToJson(const QARNLocalizatorBD& v) { return v.file(); }
    static bool FromArg(const Arg& a, QARNLocalizatorBD& v, std::string& err) {
        if (auto* s = std::get_if<std::string>(&a)) return FromString(*s, v, err);
        err = "expected the path of a language table";
        return false;
    }
    static void Copy(const QARNLocalizatorBD& s, QARNLocalizatorBD& d) { d = s; }
};

}  // namespace ash
