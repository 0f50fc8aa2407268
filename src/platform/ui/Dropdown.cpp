/*
 * Shows the chosen option in a caption and opens a temporary list to choose another. Show places a
 * full-canvas blocker and a list under the canvas, either cloned from the template or built
 * plainly, and wires each row to Pick. Pick sets the value and then calls Hide, which removes both
 * objects; a click on the blocker or disabling the drop-down also ends in Hide. The rows are made
 * from the options when the list opens, so later changes to the options do not reach an open list.
 */
#include "platform/ui/Dropdown.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "platform/core/FieldTraitsJson.h"

#include <algorithm>

namespace ash {

namespace {
// Depth-first: a child's whole subtree is searched before its next sibling. The root's own name is
// not tested, and null means no match.
GameObject* FindDescendant(GameObject* root, std::string_view name) {
    for (auto& ch : root->children()) {
        if (ch->name == name) return ch.get();
        if (GameObject* g = FindDescendant(ch.get(), name)) return g;
    }
    return nullptr;
}

// "a/b" from `from` down to `to`; false when `to` is not inside `from`.
bool RelativePath(const GameObject* from, const GameObject* to, std::string& out) {
    std::vector<const GameObject*> chain;
    for (const GameObject* g = to; g && g != from; g = g->parent()) chain.push_back(g);
    if (!to) return false;
    // An empty chain means `to` is null or equals `from`; the latter succeeds with an empty path.
    // Otherwise the topmost link's parent must be `from`, which fails when the climb ran past the
    // scene root.
    const GameObject* top = chain.empty() ? to : chain.back()->parent();
    if (top != from) return false;
    out.clear();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += "/";
        out += (*it)->name;
    }
    return true;
}

RectTransform* Stretch(GameObject* g) {
    auto* rt = g->GetComponent<RectTransform>();
    if (!rt) rt = g->AddComponent<RectTransform>();
    // Anchors on opposite corners with no extra size make the rectangle follow its parent's,
    // whatever size that takes.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    rt->anchoredPosition = {0, 0};
    return rt;
}
}  // namespace

void Dropdown::Start() {
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // The list and blocker hang under the canvas, not under this object, so they would stay
    // visible if not closed here.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::Set(int v, bool notify) {
    // With three options, 7 becomes 2 and -1 becomes 0; with none the value is 0.
    v = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    if (v == value_) return;
    value_ = v;
    // The value is already stored at this point, so an object that is not live keeps it without
    // touching the caption or raising the event; Start brings the caption up to date.
    if (!gameObjectPtr() || !gameObject().isLive()) return;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_, this);
}

void Dropdown::RefreshShownValue() {
    // An index outside the options gives null, which blanks the caption and switches its picture
    // off.
    const OptionData* o = (value_ >= 0 && value_ < static_cast<int>(options.size()))
                              ? &options[static_cast<size_t>(value_)]
                              : nullptr;
    if (Text* t = captionText.get()) t->text = o ? o->text : "";
    if (Image* i = captionImage.get()) {
        i->sprite = o ? o->image : Sprite{};
        i->SetEnabled(!i->sprite.empty());
    }
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts) options.push_back({t, {}});
    // The selected index may only now have an option behind it, as after ClearOptions, where 0
    // pointed at nothing.
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Written directly rather than through Set, so listeners are not told.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Pick(int index) {
    SetValue(index);
    // Runs even when the picked row was already the current value, so the list closes either way.
    Hide();
}

void Dropdown::Show() {
    if (IsExpanded() || !isActiveAndEnabled() || !IsInteractable()) return;
    auto* myRt = GetComponent<RectTransform>();
    Canvas* canvas = myRt ? myRt->canvas() : nullptr;
    if (!canvas) return;
    GameObject* root = &canvas->gameObject();
    // The handlers below hold this reference and test it before use, as they belong to objects
    // outside the drop-down's own subtree.
    Ref<Dropdown> self(this);

    GameObject* blocker = GameObject::Create("Blocker", root);
    Stretch(blocker);
    // The clear image fills the canvas and gives the button something to be hit on, so a click
    // outside the list closes it.
    blocker->AddComponent<Image>()->color = Color::Clear();
    auto* close = blocker->AddComponent<Button>();
    close->transition = Transition::None;
    close->onClick.AddListener([self] {
        if (self) self->Hide();
    });
    blocker_ = blocker;

    auto hook = [self](GameObject* item, int i) {
        if (auto* tg = item->GetComponent<Toggle>()) {
            // Set before the listener is added and without notifying, so ticking the current row
            // does not count as a pick.
            tg->SetIsOnWithoutNotify(self->value() == i);
            // The new state is ignored: clicking the ticked row switches it off, yet still picks
            // it and closes the list.
            tg->onValueChanged.AddListener([self, i](bool) {
                if (self) self->Pick(i);
            });
            return;
        }
        auto* b = item->GetComponent<Button>();
        if (!b) b = item->AddComponent<Button>();
        b->onClick.AddListener([self, i] {
            if (self) self->Pick(i);
        });
    };

    if (RectTransform* tmpl = listTemplate.get()) {
        // Taken in canvas space because the clone goes under the canvas instead of the template's
        // own parent.
        Rect at = tmpl->canvasRect();
        GameObject* list = Instantiate(tmpl->gameObject(), root);
        list->name = "Dropdown List";
        list->GetComponent<RectTransform>()->SetRectInParent(at);
        list_ = list;
        GameObject* item = FindDescendant(list, "Item");
        if (item && item->GetComponent<RectTransform>()) {
            std::string textPath, imagePath;
            // itemText and itemImage point into the template, not the clone. Their paths relative
            // to the template's item are worked out once, then followed inside each copy; a label
            // in a child "Row" gives "Row/Label".
            GameObject* itemInTemplate = FindDescendant(&tmpl->gameObject(), "Item");
            bool hasText = itemText && RelativePath(itemInTemplate, itemText->gameObjectPtr(), textPath);
            bool hasImage = itemImage && RelativePath(itemInTemplate, itemImage->gameObjectPtr(), imagePath);
            GameObject* parent = item->parent();
            auto* itemRt = item->GetComponent<RectTransform>();
            float h = itemRt->rect().height;
            bool laidOut = parent->GetComponent<HorizontalOrVerticalLayoutGroup>() != nullptr;
            for (size_t i = 0; i < options.size(); ++i) {
                GameObject* copy = Instantiate(*item, parent);
                copy->name = "Item " + std::to_string(i) + ": " + options[i].text;
                // Without a layout group each row is moved down by hand: at height 20, row 2 sits
                // 40 below the original item.
                if (!laidOut)
                    copy->GetComponent<RectTransform>()->anchoredPosition.y -= h * static_cast<float>(i);
                Text* t = nullptr;
                if (hasText) {
                    // An empty path means the text sits on the item itself.
                    GameObject* tg = textPath.empty() ? copy : copy->FindChild(textPath);
                    t = tg ? tg->GetComponent<Text>() : nullptr;
                } else {
                    t = copy->GetComponentInChildren<Text>(true);
                }
                if (t) t->text = options[i].text;
                if (hasImage) {
                    GameObject* ig = imagePath.empty() ? copy : copy->FindChild(imagePath);
                    if (Image* im = ig ? ig->GetComponent<Image>() : nullptr) {
                        im->sprite = options[i].image;
                        im->SetEnabled(!im->sprite.empty());
                    }
                }
                hook(copy, static_cast<int>(i));
            }
            // Hidden only after the loop, since every row is copied from it.
            item->SetActive(false);
            // Rows placed by hand do not enlarge their container, so it is sized here: five rows
            // of 20 need 100. The list's own rectangle keeps the template's size.
            if (!laidOut && parent != list)
                if (auto* prt = parent->GetComponent<RectTransform>())
                    prt->SetSizeWithCurrentAnchors(1, h * static_cast<float>(options.size()));
        }
        list->SetActive(true);
        return;
    }

    // No template: a plain list under the drop-down, one row per option.
    Rect me = myRt->canvasRect();
    float rowH = me.height;
    float h = rowH * static_cast<float>(options.size());
    GameObject* list = GameObject::Create("Dropdown List", root);
    // Y grows upwards, so the list's top edge meets the drop-down's bottom: with y = 100, height
    // 30 and three options, the list starts at y = 10 and is 90 tall.
    list->AddComponent<RectTransform>()->SetRectInParent({me.x, me.y - h, me.width, h});
    list->AddComponent<Image>();
    list_ = list;
    Rect pr = list->GetComponent<RectTransform>()->rect();
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* row = GameObject::Create("Item " + std::to_string(i) + ": " + options[i].text, list);
        // Rows fill from the top: in that 90-tall list, row 0 starts 60 above the bottom and row 2
        // at the bottom.
        row->AddComponent<RectTransform>()->SetRectInParent(
            {pr.x, pr.y + pr.height - rowH * static_cast<float>(i + 1), pr.width, rowH});
        row->AddComponent<Image>();
        GameObject* label = GameObject::Create("Item Label", row);
        Stretch(label);
        auto* t = label->AddComponent<Text>();
        t->text = options[i].text;
        // Leaves the pointer to the row's image beneath, where hook puts the button.
        t->raycastTarget = false;
        if (Text* style = captionText.get()) {
            t->fontSize = style->fontSize;
            t->color = style->color;
            t->alignment = style->alignment;
        }
        hook(row, static_cast<int>(i));
    }
}

void Dropdown::Hide() {
    for (Ref<GameObject>* r : {&list_, &blocker_}) {
        if (GameObject* g = r->get()) {
            // Deactivated first so that it disappears at once, whenever the destruction itself
            // takes effect.
            g->SetActive(false);
            Destroy(g);
        }
        *r = nullptr;
    }
}

ASH_REGISTER(Dropdown, Selectable) {
    // The registered name differs from the member because `template` is a C++ keyword.
    t.Field("template", &Dropdown::listTemplate);
    t.Field("captionText", &Dropdown::captionText);
    t.Field("captionImage", &Dropdown::captionImage);
    t.Field("itemText", &Dropdown::itemText);
    t.Field("itemImage", &Dropdown::itemImage);
    t.Field("options", &Dropdown::options);
    t.Field("onValueChanged", &Dropdown::onValueChanged);
    // Registered through its getter and setter, unlike the plain fields above, so writing it is a
    // call and not a bare store.
    t.Property("value", &Dropdown::value, &Dropdown::SetValue);
    t.Method("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify);
    t.Method("RefreshShownValue", &Dropdown::RefreshShownValue);
    t.Method("AddOption", &Dropdown::AddOption);
    t.Method("ClearOptions", &Dropdown::ClearOptions);
    t.Method("Show", &Dropdown::Show);
    t.Method("Hide", &Dropdown::Hide);
}

}  // namespace ash
