#pragma once
// Base of everything that lives in a scene, and the weak reference that turns null when its target dies.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace ash {

class Object;
class GameObject;

struct LifeToken {
    Object* ptr = nullptr;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    uint64_t instanceId() const { return id_; }
    // Set by Destroy; the object still exists until the end of the frame.
    bool destroyPending() const { return destroyPending_; }

  private:
    friend class Engine;
    std::shared_ptr<LifeToken> token_;
    uint64_t id_;
    bool destroyPending_ = false;
};

// Anything a reference can be resolved against: object paths in data, or a clone map.
class RefVisitor {
  public:
    virtual ~RefVisitor() = default;
    // Retargets an existing target (Instantiate points references inside the copy at the copy).
    virtual Object* Map(Object* target) { return target; }
    // Resolves a path written in data; returns null and reports when it does not resolve.
    virtual GameObject* ResolvePath(const std::string& /*path*/) { return nullptr; }
    virtual bool ResolvesPaths() const { return false; }
    // Lets a visitor leave some paths for later (scene paths while a template is being built).
    virtual bool Handles(const std::string& /*path*/) const { return true; }
};

// A weak reference. A reference read from data first holds the path it names until it is resolved.
class RefBase {
  public:
    RefBase() = default;
    explicit RefBase(Object* o) : token_(o ? o->lifeToken() : nullptr) {}
    Object* getObject() const { return token_ && token_->ptr ? token_->ptr : nullptr; }
    bool hasPath() const { return path_ != nullptr; }
    const std::string& path() const { return *path_; }
    void setPath(std::string p) {
        token_.reset();
        path_ = std::make_shared<const std::string>(std::move(p));
    }
    void clearPath() { path_.reset(); }

  protected:
    void setObject(Object* o) {
        token_ = o ? o->lifeToken() : nullptr;
        path_.reset();
    }

  private:
    std::shared_ptr<LifeToken> token_;
    std::shared_ptr<const std::string> path_;
};

template <class T>
class Ref : public RefBase {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(p) {}
    Ref& operator=(T* p) {
        setObject(p);
        return *this;
    }
    T* get() const { return static_cast<T*>(getObject()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
};

}  // namespace ash
