#include "presentation/DamageIndicator.h"

#include <charconv>
#include <string>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/PoolFill.h"
#include "presentation/DamageTextScript.h"

void DamageIndicator::SpawnIndicators() {
  if (spawned_) return;
  spawned_ = true;
  damageTexts.clear();
  damageTexts.reserve(count);
  // The text takes this node's space: its own local pose from the template.
  FillFromTemplate<DamageTextScript>(node(), prefText, static_cast<int>(count),
                                     {"DamageIndicator", "DamageTextScript", "no numbers are shown"},
                                     [this](DamageTextScript& text) {
                                       text.Init();
                                       text.entity().SetActive(false);
                                       damageTexts.push_back(&text);
                                     });
}

DamageTextScript* DamageIndicator::NextText() {
  SpawnIndicators();
  if (damageTexts.empty()) {
    if (!toldEmpty_) Log::Warning("DamageIndicator: the pool holds no texts; numbers are not shown");
    toldEmpty_ = true;
    return nullptr;
  }
  DamageTextScript* text = damageTexts[static_cast<uint32_t>(index) % damageTexts.size()];
  // Counted as unsigned so that the count wraps without a jump in the slots.
  index = static_cast<int32_t>(static_cast<uint32_t>(index) + 1u);
  return text;
}

const DamageIndicator::ColorClass* DamageIndicator::GetColor(ColorType colorType) const {
  for (const ColorClass& c : colors)
    if (c.colorType == colorType) return &c;
  return nullptr;
}

Rgba DamageIndicator::ColorOf(ColorType colorType) {
  if (const ColorClass* c = GetColor(colorType)) return c->color;
  const uint32_t bit = 1u << (static_cast<uint32_t>(colorType) & 31u);
  if ((toldMissingColors_ & bit) == 0)
    Log::Warning("DamageIndicator: no colour entry for colour type " + std::to_string(static_cast<int>(colorType)) +
                 "; drawn white");
  toldMissingColors_ |= bit;
  return Rgba::white();
}

void DamageIndicator::Show(Vec3 position, std::string_view txt, ColorType color) {
  DamageTextScript* text = NextText();
  if (text == nullptr) return;
  text->StartShow(position, txt, ColorOf(color), moveCurve, scaleCurve, speed);
}

void DamageIndicator::Show(Node& followNode, std::string_view txt, ColorType color) {
  DamageTextScript* text = NextText();
  if (text == nullptr) return;
  text->StartShow(followNode, txt, ColorOf(color), moveCurve, scaleCurve, speed);
}

namespace {
// The sign and the amount in a buffer of the text's own: no allocation.
struct Amount {
  char text[16];
  size_t length;
  Amount(char sign, int32_t amount) {
    text[0] = sign;
    length = static_cast<size_t>(std::to_chars(text + 1, text + sizeof text, amount).ptr - text);
  }
  std::string_view view() const { return {text, length}; }
};
}  // namespace

void DamageIndicator::ShowAmount(Vec3 position, char sign, int32_t amount, ColorType color) {
  if (DamageIndicator* pool = scr.get()) pool->Show(position, Amount(sign, amount).view(), color);
}

void DamageIndicator::ShowAmount(Node& followNode, char sign, int32_t amount, ColorType color) {
  if (DamageIndicator* pool = scr.get()) pool->Show(followNode, Amount(sign, amount).view(), color);
}
