#include "platform/render/RenderSettings.h"

RenderSettings& RenderSettings::current() {
  static RenderSettings settings;
  return settings;
}
