#pragma once
// Reading and writing the attributes of one element of a save or progress file.
//
// Encoding: integers in decimal; floats in the general format with up to seven significant digits
// and always "." (files move between phones with different locales; "," from older files still
// reads); booleans "True"/"False" (read in any letter case); vectors "x|y|z".
//
// A reader never throws and never half-reads: the first missing required attribute or bad value is
// kept as the reader's error (with the element and attribute named) and every later read fails.
#include "platform/core/Math.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace ash::save {

std::string FormatFloat(float v);
std::string FormatVector(const Vec3& v);
bool ParseInt(std::string_view text, int32_t& out);
bool ParseFloat(std::string_view text, float& out);
bool ParseBool(std::string_view text, bool& out);
bool ParseVector(std::string_view text, Vec3& out);
// An indented document, one element per line.
std::string ToText(const pugi::xml_document& doc);

// A whole number written as an integer ("12") or, by older writers, as a float ("12", "1E+07").
bool ParseWholeNumber(std::string_view text, float& out);

class RecordWriter {
  public:
    explicit RecordWriter(pugi::xml_node node) : node_(node) {}
    void Int(const char* name, int32_t v);
    void Float(const char* name, float v);
    void Bool(const char* name, bool v);
    void Text(const char* name, std::string_view v);
    void Vector(const char* name, const Vec3& v);
    pugi::xml_node node() const { return node_; }

  private:
    void Set(const char* name, const char* value);
    pugi::xml_node node_;
};

class RecordReader {
  public:
    // `where` (with `index` when it is one of several, -1 otherwise) names the element in errors:
    // "EnemyObject 3". `where` must outlive the reader.
    RecordReader(pugi::xml_node node, const char* where, std::string* error, long index = -1);

    bool ok() const { return error_->empty(); }
    std::string where() const;
    bool Has(const char* name) const;
    // The raw text, or null when absent.
    const char* Raw(const char* name) const;

    // Required: false, with the error set, when absent or bad.
    bool Int(const char* name, int32_t& out);
    bool Float(const char* name, float& out);
    bool Bool(const char* name, bool& out);
    bool Text(const char* name, std::string& out);
    bool Vector(const char* name, Vec3& out);
    bool WholeNumber(const char* name, float& out);

    // Optional: false without an error when absent (out untouched); false with the error when bad.
    bool OptionalInt(const char* name, int32_t& out);
    bool OptionalFloat(const char* name, float& out);
    bool OptionalBool(const char* name, bool& out);
    bool OptionalText(const char* name, std::string& out);
    bool OptionalVector(const char* name, Vec3& out);

    // Marks the record bad for a reason of the caller's own.
    bool Fail(const std::string& what);

  private:
    template <class T, class P>
    bool Read(const char* name, T& out, bool required, P parse, const char* kind);
    pugi::xml_attribute Find(const char* name) const;

    pugi::xml_node node_;
    const char* where_;
    long index_;
    std::string* error_;
    mutable pugi::xml_attribute hint_;
};

}  // namespace ash::save
