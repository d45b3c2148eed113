#pragma once

class WeakLink;

// Base of everything a scene owns (entities and behaviours): it knows whether it
// has been destroyed, and tells the weak handles that watch it when it is.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { ReleaseWatchers(); }

  // False from the moment the object is destroyed (deferred destroys count from
  // the end of the frame, immediate ones at once).
  bool alive() const { return alive_; }

 protected:
  void Expire() {
    alive_ = false;
    ReleaseWatchers();
  }

 private:
  friend class WeakLink;
  void ReleaseWatchers();

  bool alive_ = true;
  // The handles watching this object, linked through themselves: taking and
  // dropping a handle never allocates.
  mutable WeakLink* watchers_ = nullptr;
};

// The untyped part of a weak handle: a link in its target's list of watchers,
// cut when the target expires or is destroyed. One thread, like the rest of the
// object model.
class WeakLink {
 public:
  WeakLink() = default;
  WeakLink(const WeakLink& other) { Attach(other.target_); }
  WeakLink& operator=(const WeakLink& other) {
    if (this != &other && target_ != other.target_) {
      Detach();
      Attach(other.target_);
    }
    return *this;
  }
  ~WeakLink() { Detach(); }

 protected:
  explicit WeakLink(const Object* target) { Attach(target); }
  bool linked() const { return target_ != nullptr; }
  void Reset() { Detach(); }

 private:
  friend class Object;

  void Attach(const Object* target) {
    if (target == nullptr || !target->alive_) return;
    target_ = target;
    next_ = target->watchers_;
    if (next_ != nullptr) next_->prev_ = this;
    target->watchers_ = this;
  }
  void Detach() {
    if (target_ == nullptr) return;
    if (prev_ != nullptr)
      prev_->next_ = next_;
    else
      target_->watchers_ = next_;
    if (next_ != nullptr) next_->prev_ = prev_;
    target_ = nullptr;
    prev_ = next_ = nullptr;
  }

  const Object* target_ = nullptr;
  WeakLink* prev_ = nullptr;
  WeakLink* next_ = nullptr;
};

inline void Object::ReleaseWatchers() {
  for (WeakLink* w = watchers_; w != nullptr;) {
    WeakLink* next = w->next_;
    w->target_ = nullptr;
    w->prev_ = w->next_ = nullptr;
    w = next;
  }
  watchers_ = nullptr;
}

// A reference that may outlive its target and answers "still alive?". T must
// derive from Object.
template <class T>
class Weak : private WeakLink {
 public:
  Weak() = default;
  Weak(T* target) : WeakLink(target), ptr_(target) {}  // NOLINT: implicit, like a pointer
  T* get() const { return linked() ? ptr_ : nullptr; }
  bool alive() const { return linked(); }
  explicit operator bool() const { return alive(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void reset() {
    Reset();
    ptr_ = nullptr;
  }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* ptr_ = nullptr;
};
