#pragma once

#include "platform/core/Behaviour.h"
#include "ui/PanelType.h"

// Marks the root entity of a panel with its type.
class PanelTypeHolder : public Behaviour {
 public:
  PanelTypeHolder() = default;
  explicit PanelTypeHolder(PanelType type) : panelType(type) {}
  PanelType panelType = PanelType::menu;
};
