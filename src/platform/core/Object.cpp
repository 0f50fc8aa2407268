/*
 * Gives each object a rising id and a shared token, nulled on destruction so that surviving weak
 * references read null.
 */
#include "platform/core/Object.h"

namespace ash {
namespace {
uint64_t g_nextId = 1;
}

Object::Object() : token_(std::make_shared<LifeToken>()), id_(g_nextId++) {
    token_->ptr = this;
}

Object::~Object() {
    token_->ptr = nullptr;
}

}  // namespace ash
