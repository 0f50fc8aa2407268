// Saved levels get their display names from the language table.
#include "localization/QARNLocalizator.h"
#include "state/StateHooks.h"

namespace ash {
namespace {

struct TableTexts : LocalizedTexts {
    std::string Text(int id) const override { return QARNLocalizator::Text(id); }
};

[[maybe_unused]] const bool kInstalled = (SetLocalizedTexts(std::make_shared<TableTexts>()), true);

}  // namespace
}  // namespace ash
