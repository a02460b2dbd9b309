#pragma once
// Weak references to engine objects. Game code keeps targets, owners and
// spawned effects that may be destroyed at any time; a Handle reads as none
// once its object is gone, so "if the target still exists" is `if (target)`.
#include <concepts>
#include <cstddef>
#include <memory>

namespace qm {

// Base of everything the engine owns (GameObject, Component). It only carries
// the life token that handles watch; the token dies with the object.
class Object {
public:
    Object() : life_(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::weak_ptr<void> lifeToken() const { return life_; }

private:
    std::shared_ptr<void> life_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : ptr_(object) {
        if (object) life_ = static_cast<const Object*>(object)->lifeToken();
    }
    template <class U>
        requires std::convertible_to<U*, T*>
    Handle(const Handle<U>& other) : ptr_(other.get()) {
        if (ptr_) life_ = other.life_;
    }

    // The object, or nullptr once it has been destroyed (or never was set).
    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U>
    bool operator==(const Handle<U>& other) const {
        return get() == other.get();
    }

private:
    template <class U>
    friend class Handle;

    T* ptr_ = nullptr;
    std::weak_ptr<void> life_;
};

} // namespace qm
