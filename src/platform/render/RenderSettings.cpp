#include "platform/render/RenderSettings.h"

#include "platform/core/EngineLocal.h"

namespace {

// Each engine's settings, from the defaults.
EngineLocal<RenderSettings> settings;

}  // namespace

RenderSettings& RenderSettings::current() { return settings.value(); }
