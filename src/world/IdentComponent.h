#pragma once
// The name other objects use to reach this one (a monitor its door, a portal its destination). Links
// between placed objects are kept as these names, never as object references, so level files and
// saves stay readable and a missing target is a name that resolves to nothing.
#include "platform/core/Component.h"

#include <string>
#include <string_view>

namespace ash {

class IdentComponent : public Component {
  public:
    std::string ident;  // "" = no identifier

    // The last active object in scene order whose identifier is `ident`; null for "" or no match.
    static GameObject* FindLast(std::string_view ident);
};

}  // namespace ash
