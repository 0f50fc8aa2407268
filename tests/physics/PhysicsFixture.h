/*
 * The builders give a new object one collider and the name by which a ContactLog on the other
 * party will record it. Tests attach the log, step the engine and compare the strings, which stand
 * in callback order.
 */
#pragma once
// Small scenes for the physics tests: boxes, spheres and a component that records contacts.
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "support/TestEngine.h"

#include <string>
#include <vector>

namespace ash::test {

// Records every contact callback as "enter:Other", "exit:Other" or "hit:Other".
class ContactLog : public Component {
  public:
    std::vector<std::string> events;
    void OnTriggerEnter(Collider& c) override { events.push_back("enter:" + c.gameObject().name); }
    void OnTriggerExit(Collider& c) override { events.push_back("exit:" + c.gameObject().name); }
    void OnCollisionEnter(Collision& c) override {
        // A collision may come without an object, and is then logged as "hit:?" instead of
        // following a null pointer.
        events.push_back("hit:" + (c.gameObject() ? c.gameObject()->name : std::string("?")));
    }
    int Count(const std::string& e) const {
        int n = 0;
        for (auto& x : events) n += x == e;
        return n;
    }
};

// The size is the full edge length, set on the collider while the scale stays untouched: size 2 at
// the origin reaches from -1 to 1.
inline GameObject* Box(const std::string& name, const Vec3& pos, const Vec3& size, int layer = 0,
                       bool trigger = false) {
    GameObject* g = GameObject::Create(name);
    g->layer = layer;
    g->transform().SetPosition(pos);
    auto* b = g->AddComponent<BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    return g;
}

inline GameObject* Ball(const std::string& name, const Vec3& pos, float radius, int layer = 0,
                        bool trigger = false) {
    GameObject* g = GameObject::Create(name);
    g->layer = layer;
    g->transform().SetPosition(pos);
    auto* s = g->AddComponent<SphereCollider>();
    s->radius = radius;
    s->isTrigger = trigger;
    return g;
}

}  // namespace ash::test
