#include "platform/ui/TextMetrics.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/EngineLocal.h"

namespace {

constexpr float kAdvance = 0.6f;
constexpr float kLineHeight = 1.2f;

// Each engine's installed metrics (its renderer's fonts), if any.
EngineLocal<const TextMetrics*> installed;

// UTF-8 continuation bytes do not start a character.
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u; }

}  // namespace

Vec2 TextMetrics::Measure(std::string_view text, std::string_view, int size) const {
  int lines = 1;
  int column = 0;
  int widest = 0;
  for (char c : text) {
    if (c == '\n') {
      ++lines;
      column = 0;
      continue;
    }
    if (StartsCharacter(c)) widest = std::max(widest, ++column);
  }
  float s = static_cast<float>(size);
  return {static_cast<float>(widest) * kAdvance * s, static_cast<float>(lines) * kLineHeight * s};
}

const TextMetrics& TextMetrics::Current() {
  static const TextMetrics builtIn;
  Engine* engine = Engine::Current();
  const TextMetrics* metrics = engine != nullptr ? installed.in(*engine) : nullptr;
  return metrics != nullptr ? *metrics : builtIn;
}

void TextMetrics::Install(const TextMetrics* metrics) {
  // Without an engine there is nothing to measure for: the built-in metrics stay.
  if (Engine* engine = Engine::Current()) installed.in(*engine) = metrics;
}
