#pragma once

#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

class Collider;
class Entity;
class InterfaceRoot;

// What a pointer handler is told. The event system owns one instance and
// refills it before each call; the pointers in it are valid during the call.
struct PointerEventData {
  // What lies under the pointer: an interface element, or a 3D collider on the
  // main camera's ray when no element takes the pointer.
  struct Hit {
    Entity* entity = nullptr;           // the element's or the collider's entity
    InterfaceRoot* root = nullptr;      // the element's interface root (interface hits)
    Collider* collider = nullptr;       // the collider hit (3D hits)
    Vec3 point;                         // world point; pixels with z 0 for an overlay root
    Vec3 normal;                        // surface normal (3D hits)
    float distance = 0.0f;              // from the ray's origin (0 for an overlay root)
    bool interactable = true;           // false under a group that is not interactable
    bool valid() const { return entity != nullptr; }
    bool isInterface() const { return root != nullptr; }
  };

  Vec2 position;       // pixels, origin bottom-left, y up
  Vec2 delta;          // travel since the previous pointer event
  Vec2 pressPosition;  // where the button went down
  Entity* pressed = nullptr;  // the entity hit when the button went down
  Entity* dragged = nullptr;  // the entity receiving drag events, while dragging
  bool dragging = false;      // the pointer passed the drag threshold with something draggable pressed
  Hit hit;                    // what is under the pointer now
  Hit pressHit;               // what was under it when the button went down
};
