#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"

// Writes "<tag>.<Hook>" into a shared journal for every hook it hears, so a test
// can pin down the order the frame loop calls them in.
class Recorder : public Behaviour {
 public:
  Recorder(std::vector<std::string>& journal, std::string tag, bool frameHooks = false)
      : journal_(journal), tag_(std::move(tag)), frameHooks_(frameHooks) {}

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    if (frameHooks_) Note("FixedUpdate");
  }
  void Update() override {
    if (frameHooks_) Note("Update");
  }
  void LateUpdate() override {
    if (frameHooks_) Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { journal_.push_back(tag_ + "." + hook); }
  std::vector<std::string>& journal_;
  std::string tag_;
  bool frameHooks_;
};
