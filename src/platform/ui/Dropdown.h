#pragma once
// A drop-down list. Clicking it opens a list built from `template` (an inactive child laid out where the
// list should appear; its descendant named "Item" is repeated once per option, each copy's text set to
// the option) over a full-screen blocker that closes it. Without a template a plain list is generated.
#include "platform/ui/Selectable.h"

#include <string>
#include <vector>

namespace ash {

struct OptionData {
    std::string text;
    Sprite image;
    bool operator==(const OptionData&) const = default;
};

// "text" or {"text": "...", "image": "icons/x"}
ASH_STRUCT_FIELDS_SHORT(OptionData, text, image);

class Dropdown : public Selectable, public IPointerClickHandler {
  public:
    Ref<RectTransform> listTemplate;  // "template" in data
    Ref<Text> captionText;
    Ref<Image> captionImage;
    Ref<Text> itemText;    // inside the template's item
    Ref<Image> itemImage;  // inside the template's item
    std::vector<OptionData> options;
    ValueCallList<int> onValueChanged;

    int value() const { return value_; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void RefreshShownValue();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOption(const std::string& text) { AddOptions({text}); }
    void ClearOptions();

    void Show();
    void Hide();
    bool IsExpanded() const { return list_.get() != nullptr; }
    // The open list's object, or null.
    GameObject* listObject() const { return list_.get(); }

    void Start() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& e) override;

  private:
    void Set(int v, bool notify);
    void Pick(int index);
    Ref<GameObject> list_, blocker_;
    int value_ = 0;
};

}  // namespace ash
