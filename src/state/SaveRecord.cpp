/*
 * Turns values into attribute text and back, one XML element at a time. RecordWriter formats each
 * value and appends it through Set; RecordReader sends every typed read through Read, which finds
 * the attribute, parses it and notes the first failure in a string owned by the caller. Readers
 * given the same string share that failure, so one bad value stops them all and the caller can
 * test once after the last read.
 */
#include "state/SaveRecord.h"

#include "platform/core/NumberFormat.h"

#include <cmath>
#include <cstring>

namespace ash::save {

std::string FormatFloat(float v) {
    return NumberFormat::Invariant(v);
}

std::string FormatVector(const Vec3& v) {
    return FormatFloat(v.x) + "|" + FormatFloat(v.y) + "|" + FormatFloat(v.z);
}

bool ParseInt(std::string_view text, int32_t& out) {
    int v;
    if (!NumberFormat::ParseInt(text, v)) return false;
    out = v;
    return true;
}

bool ParseFloat(std::string_view text, float& out) {
    return NumberFormat::ParseFloat(text, out);
}

// The text is folded to lower case, ASCII letters only, so each word passed to equals must be
// lower case. "TRUE" reads as true; "1" and an empty text are refused.
bool ParseBool(std::string_view text, bool& out) {
    auto equals = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != word[i]) return false;
        }
        return true;
    };
    if (equals("true")) {
        out = true;
        return true;
    }
    if (equals("false")) {
        out = false;
        return true;
    }
    return false;
}

// Exactly two bars are required: the first two turns must find one and the third must not, so
// "1|2" and "1|2|3|4" both fail. On the last turn bar is npos and substr takes the rest. out is
// set only once all three parts have parsed.
bool ParseVector(std::string_view text, Vec3& out) {
    Vec3 v;
    for (int i = 0; i < 3; ++i) {
        size_t bar = text.find('|');
        if ((i < 2) == (bar == std::string_view::npos)) return false;
        if (!ParseFloat(text.substr(0, bar), v[i])) return false;
        if (i < 2) text.remove_prefix(bar + 1);
    }
    out = v;
    return true;
}

// "12" is taken as an integer, while "1E+07" passes as the float 10000000. "2.5" fails because
// trunc gives 2; isfinite is needed because trunc returns infinity unchanged.
bool ParseWholeNumber(std::string_view text, float& out) {
    int32_t i;
    if (ParseInt(text, i)) {
        out = static_cast<float>(i);
        return true;
    }
    float f;
    if (!ParseFloat(text, f) || !std::isfinite(f) || std::trunc(f) != f) return false;
    out = f;
    return true;
}

std::string ToText(const pugi::xml_document& doc) {
    struct StringWriter : pugi::xml_writer {
        std::string out;
        void write(const void* data, size_t size) override {
            out.append(static_cast<const char*>(data), size);
        }
    } writer;
    doc.save(writer, "\t", pugi::format_indent, pugi::encoding_utf8);
    // out is a member of writer, so without the move the whole text would be copied.
    return std::move(writer.out);
}

// Appends without looking for the name, so setting one twice leaves two attributes. pugixml copies
// the value, which lets the callers below pass temporaries.
void RecordWriter::Set(const char* name, const char* value) {
    node_.append_attribute(name).set_value(value);
}
void RecordWriter::Int(const char* name, int32_t v) {
    Set(name, std::to_string(v).c_str());
}
void RecordWriter::Float(const char* name, float v) {
    Set(name, FormatFloat(v).c_str());
}
void RecordWriter::Bool(const char* name, bool v) {
    Set(name, v ? "True" : "False");
}
void RecordWriter::Text(const char* name, std::string_view v) {
    Set(name, std::string(v).c_str());
}
void RecordWriter::Vector(const char* name, const Vec3& v) {
    Set(name, FormatVector(v).c_str());
}

// error must point to a string that outlives the reader. It is not cleared here: if it already
// holds a failure, every read fails from the start.
RecordReader::RecordReader(pugi::xml_node node, const char* where, std::string* error, long index)
    : node_(node), where_(where), index_(index), error_(error), hint_(node.first_attribute()) {}

std::string RecordReader::where() const {
    return index_ < 0 ? std::string(where_) : std::string(where_) + " " + std::to_string(index_);
}

pugi::xml_attribute RecordReader::Find(const char* name) const {
    // Attributes are read in the order they were written: the one after the last found (or, past an
    // attribute nobody reads, the one after that) is almost always the one asked for. (pugixml's own
    // hinted lookup checks the hint with a full scan in builds that keep assertions, which makes long
    // elements quadratic.)
    pugi::xml_attribute a = hint_;
    // With attributes A B C D and A just read, the hint is B; asking for C matches on the second
    // step and moves the hint to D. Any other name costs a full search, and one that is absent
    // leaves the hint where it was.
    for (int step = 0; step < 2 && a; ++step, a = a.next_attribute()) {
        if (std::strcmp(a.name(), name) == 0) {
            hint_ = a.next_attribute();
            return a;
        }
    }
    a = node_.attribute(name);
    if (a) hint_ = a.next_attribute();
    return a;
}

bool RecordReader::Has(const char* name) const {
    return static_cast<bool>(Find(name));
}

const char* RecordReader::Raw(const char* name) const {
    pugi::xml_attribute a = Find(name);
    return a ? a.value() : nullptr;
}

bool RecordReader::Fail(const std::string& what) {
    if (error_->empty()) *error_ = where() + ": " + what;
    return false;
}

// A stored failure ends the read at once, for optional attributes too. Since an absent optional
// attribute and a bad one both return false, callers tell them apart through ok().
template <class T, class P>
bool RecordReader::Read(const char* name, T& out, bool required, P parse, const char* kind) {
    if (!ok()) return false;
    pugi::xml_attribute a = Find(name);
    if (!a) {
        if (required) Fail(std::string("missing attribute \"") + name + "\"");
        return false;
    }
    if (!parse(std::string_view(a.value()), out))
        return Fail(std::string("attribute \"") + name + "\" is not " + kind + ": \"" + a.value() + "\"");
    return true;
}

namespace {
// Cannot fail, so an empty value is a valid text and only a missing attribute or an earlier
// failure stops a text read.
bool ParseText(std::string_view s, std::string& out) {
    out.assign(s);
    return true;
}
}  // namespace

bool RecordReader::Int(const char* n, int32_t& o) {
    return Read(n, o, true, ParseInt, "an integer");
}
bool RecordReader::Float(const char* n, float& o) {
    return Read(n, o, true, ParseFloat, "a number");
}
bool RecordReader::Bool(const char* n, bool& o) {
    return Read(n, o, true, ParseBool, "True or False");
}
bool RecordReader::Text(const char* n, std::string& o) {
    return Read(n, o, true, ParseText, "a text");
}
bool RecordReader::Vector(const char* n, Vec3& o) {
    return Read(n, o, true, ParseVector, "a vector x|y|z");
}
bool RecordReader::WholeNumber(const char* n, float& o) {
    return Read(n, o, true, ParseWholeNumber, "a whole number");
}
bool RecordReader::OptionalInt(const char* n, int32_t& o) {
    return Read(n, o, false, ParseInt, "an integer");
}
bool RecordReader::OptionalFloat(const char* n, float& o) {
    return Read(n, o, false, ParseFloat, "a number");
}
bool RecordReader::OptionalBool(const char* n, bool& o) {
    return Read(n, o, false, ParseBool, "True or False");
}
bool RecordReader::OptionalText(const char* n, std::string& o) {
    return Read(n, o, false, ParseText, "a text");
}
bool RecordReader::OptionalVector(const char* n, Vec3& o) {
    return Read(n, o, false, ParseVector, "a vector x|y|z");
}

}  // namespace ash::save
