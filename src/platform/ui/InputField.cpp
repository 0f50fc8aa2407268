/*
 * Filters, stores and displays the text of an entry field while the user types. Every change to
 * the stored text goes through Set, which rebuilds it character by character under Accepts and the
 * character limit, then refreshes the display and tells the listeners. Update turns each frame's
 * keys into calls to Append, Set or EndEdit, but only between ActivateInputField and EndEdit,
 * which share the focus flag and the text saved for a cancel. Text is UTF-8, so the helpers at the
 * top work on whole characters and not on bytes.
 */
#include "platform/ui/InputField.h"

#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/core/FieldTraitsJson.h"

#include <algorithm>
#include <cstring>

namespace ash {

namespace {
// Reads the length of a character from its first byte, so 0xC3 gives 2 because 0xC3 >> 5 is 6.
// Bytes that cannot start a character count as 1, which keeps the loops that step by this value
// moving forward.
size_t CharLen(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 1;
}

size_t CountChars(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += CharLen(static_cast<unsigned char>(s[i]))) ++n;
    return n;
}

// Steps back over continuation bytes (10xxxxxx) to the start of the last character, so C3 A9 is
// removed as a whole and no half character stays behind.
void PopChar(std::string& s) {
    if (s.empty()) return;
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    s.erase(i);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
}  // namespace

bool InputField::Accepts(ContentType type, const std::string& before, std::string_view c) {
    if (c.empty()) return false;
    bool ascii = c.size() == 1;
    char ch = c[0];
    // This also keeps out NUL, which the strchr in the email case would otherwise match as the end
    // of its list.
    if (ascii && static_cast<unsigned char>(ch) < 0x20) return false;  // control characters
    switch (type) {
        case ContentType::Standard:
        case ContentType::Password:
            return true;
        case ContentType::Pin:
            return ascii && IsDigit(ch);
        case ContentType::IntegerNumber:
            return ascii && (IsDigit(ch) || (ch == '-' && before.empty()));
        case ContentType::DecimalNumber:
            if (!ascii) return false;
            if (IsDigit(ch)) return true;
            if (ch == '-') return before.empty();
            // One separator in all, of either kind: after "1.5" both '.' and ',' are refused.
            if (ch == '.' || ch == ',') return before.find_first_of(".,") == std::string::npos;
            return false;
        case ContentType::Alphanumeric:
            return ascii && (IsDigit(ch) || IsLetter(ch));
        case ContentType::Name:
            if (!ascii) return true;
            if (IsLetter(ch)) return true;
            // These may not come first or follow a space, so "Ann " takes no second space.
            if (ch == ' ' || ch == '-' || ch == '\'') return !before.empty() && before.back() != ' ';
            return false;
        case ContentType::EmailAddress:
            return ascii &&
                   (IsDigit(ch) || IsLetter(ch) || std::strchr("!#$%&'*+-/=?^_`{|}~@.", ch) != nullptr);
    }
    return false;
}

bool InputField::live() const {
    return gameObjectPtr() && gameObject().isLive();
}

// Checks each character against what has been kept so far, not against the raw input. An
// IntegerNumber given "12-34" with a limit of 3 becomes "123": the '-' is dropped without using up
// the limit, and the loop stops before the 4.
void InputField::Set(std::string t, bool notify) {
    std::string filtered;
    size_t count = 0;
    for (size_t i = 0; i < t.size();) {
        size_t n = std::min(CharLen(static_cast<unsigned char>(t[i])), t.size() - i);
        std::string_view c(t.data() + i, n);
        i += n;
        // Has to come before Accepts, which refuses characters below 0x20. The newline still
        // counts toward the limit for the characters after it.
        if (c == "\n" && lineType == LineType::MultiLineNewline) {
            filtered += '\n';
            ++count;
            continue;
        }
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        if (!Accepts(contentType, filtered, c)) continue;
        filtered += c;
        ++count;
    }
    // Unchanged text ends here, so setting the same value again calls no listener.
    if (filtered == text_) return;
    text_ = std::move(filtered);
    // The text is already stored at this point; a field that is not live only skips the display
    // and the listeners.
    if (!live()) return;
    UpdateDisplay();
    if (notify) onValueChanged.Invoke(text_, this);
}

// Each accepted character is one change, as if typed one by one.
void InputField::Append(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        size_t n = std::min(CharLen(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        std::string_view c(utf8.data() + i, n);
        i += n;
        // Counted again for each character, because the Set below and the listeners it calls can
        // change text_.
        if (characterLimit > 0 && CountChars(text_) >= static_cast<size_t>(characterLimit)) return;
        // A newline within typed text is dropped here for every line type; Update adds one itself
        // when Return is pressed.
        if (!Accepts(contentType, text_, c)) continue;
        Set(text_ + std::string(c), true);
    }
}

void InputField::ActivateInputField() {
    // Stopping when already focused keeps a second click from replacing the text that a cancel
    // goes back to.
    if (focused_ || readOnly || !isActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    before_ = text_;
}

void InputField::EndEdit(bool cancel) {
    if (!focused_) return;
    // Cleared before any listener runs, so a listener that ends the edit again returns at once and
    // onEndEdit is not called twice.
    focused_ = false;
    // Going back counts as a change: onValueChanged is called if the text differs, and onEndEdit
    // follows with the restored text.
    if (cancel) Set(before_, true);
    if (live()) onEndEdit.Invoke(text_, this);
}

void InputField::Update() {
    if (!focused_) {
        UpdateDisplay();
        return;
    }
    // Escape is handled first, so characters typed in the same frame are not added.
    if (Input::GetKeyDown(KeyCode::Escape)) {
        EndEdit(true);
        return;
    }
    if (!Input::inputString().empty()) Append(Input::inputString());
    if (Input::GetKeyDown(KeyCode::Backspace) && !text_.empty()) {
        // Works on a copy because Set compares with text_; shortening text_ in place would look
        // like no change and call no listener.
        std::string next = text_;
        PopChar(next);
        Set(next, true);
    }
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
        // SingleLine and MultiLineSubmit both end the edit here.
        if (lineType == LineType::MultiLineNewline)
            Set(text_ + "\n", true);
        else
            EndEdit(false);
    }
    UpdateDisplay();
}

void InputField::UpdateDisplay() {
    if (Text* t = textComponent.get()) {
        t->richText = false;
        // One star for each character, not each byte, so "né" (three bytes) shows as two stars.
        t->text = contentType == ContentType::Password ? std::string(CountChars(text_), '*') : text_;
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::OnDisable() {
    EndEdit(false);
    Selectable::OnDisable();
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    ActivateInputField();
}

void InputField::OnDeselect() {
    // Losing the selection keeps the typed text, as disabling does; only Escape restores the old
    // one.
    EndEdit(false);
    Selectable::OnDeselect();
}

ASH_REGISTER(InputField, Selectable) {
    t.Field("textComponent", &InputField::textComponent);
    t.Field("placeholder", &InputField::placeholder);
    t.Field("contentType", &InputField::contentType);
    t.Field("lineType", &InputField::lineType);
    t.Field("characterLimit", &InputField::characterLimit);
    t.Field("readOnly", &InputField::readOnly);
    t.Field("onValueChanged", &InputField::onValueChanged);
    t.Field("onEndEdit", &InputField::onEndEdit);
    // Registered as a property so that writes from data go through SetText and are filtered and
    // reported.
    t.PropertyImpl<std::string>(
        "text", [](const InputField& f) { return f.text(); },
        [](InputField& f, const std::string& v) { f.SetText(v); });
    t.Method("SetTextWithoutNotify", &InputField::SetTextWithoutNotify);
    t.Method("ActivateInputField", &InputField::ActivateInputField);
    t.Method("DeactivateInputField", &InputField::DeactivateInputField);
    t.Method("isFocused", &InputField::isFocused);
}

}  // namespace ash
