#pragma once
// A one-line (or multi-line) text entry. Clicking it focuses it; typed text arrives through the input
// system; Return ends the edit, Escape cancels it (back to the text before editing), clicking elsewhere
// ends it. What the user types is shown as plain text, never as markup.
#include "platform/ui/Selectable.h"

#include <string>

namespace ash {

enum class ContentType {
    Standard,
    IntegerNumber,
    DecimalNumber,
    Alphanumeric,
    Name,
    EmailAddress,
    Password,
    Pin
};
ASH_ENUM_NAMES(ContentType, {0, "Standard"}, {1, "IntegerNumber"}, {2, "DecimalNumber"}, {3, "Alphanumeric"},
               {4, "Name"}, {5, "EmailAddress"}, {6, "Password"}, {7, "Pin"});
enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };
ASH_ENUM_NAMES(LineType, {0, "SingleLine"}, {1, "MultiLineSubmit"}, {2, "MultiLineNewline"});

class InputField : public Selectable, public IPointerClickHandler {
  public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while the text is empty
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    int characterLimit = 0;  // 0: no limit
    bool readOnly = false;
    ValueCallList<std::string> onValueChanged;
    ValueCallList<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text (characters the content type does not allow are dropped) and reports the change.
    void SetText(std::string t) { Set(std::move(t), true); }
    void SetTextWithoutNotify(std::string t) { Set(std::move(t), false); }
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField() { EndEdit(false); }

    // Whether `c` (one UTF-8 character) may follow `before` under `type`.
    static bool Accepts(ContentType type, const std::string& before, std::string_view c);

    void Start() override { UpdateDisplay(); }
    void Update() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& e) override;
    void OnDeselect() override;

  private:
    void Set(std::string t, bool notify);
    void Append(std::string_view utf8);
    void EndEdit(bool cancel);
    void UpdateDisplay();
    bool live() const;
    std::string text_;
    std::string before_;
    bool focused_ = false;
};

}  // namespace ash
