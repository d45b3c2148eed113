#pragma once

#include <memory>

// Base of everything a scene owns (entities and behaviours): it knows whether it
// has been destroyed, and hands out a token that weak handles watch.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // False from the moment the object is destroyed (deferred destroys count from
  // the end of the frame, immediate ones at once).
  bool alive() const { return alive_; }

  // Made on first use: most objects are never watched.
  std::weak_ptr<const void> token() const {
    if (!token_ && alive_) token_ = std::make_shared<char>(0);
    return token_;
  }

 protected:
  void Expire() {
    alive_ = false;
    token_.reset();
  }

 private:
  bool alive_ = true;
  mutable std::shared_ptr<const void> token_;
};

// A reference that may outlive its target and answers "still alive?". T must
// derive from Object.
template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(T* target) : ptr_(target) {  // NOLINT: implicit, like a pointer
    if (target != nullptr) token_ = target->token();
  }
  T* get() const { return token_.expired() ? nullptr : ptr_; }
  bool alive() const { return !token_.expired(); }
  explicit operator bool() const { return alive(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void reset() { *this = Weak(); }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const void> token_;
};
