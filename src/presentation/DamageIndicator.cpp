/*
 * Hands out pooled texts in turn and keeps, slot by slot, a tally of the amount each one shows. An
 * amount first looks for a showing number it can add into; failing that, it takes the next text
 * and records a fresh tally for that slot. Plain shows use the same hand-out but leave the slot's
 * tally uncounted, so a later hit is not added into their text.
 */
#include "presentation/DamageIndicator.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/PoolFill.h"
#include "platform/core/Time.h"
#include "presentation/DamageTextScript.h"

void DamageIndicator::SpawnIndicators() {
  // Both Start and the first show may get here; the flag is set before the fill, so the pool is
  // built once even when the fill yields nothing.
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
  // Sized from the texts really made, not from count, so that one index is valid in both lists.
  tallies_.assign(damageTexts.size(), Tally{});
}

DamageTextScript* DamageIndicator::NextText() {
  SpawnIndicators();
  if (damageTexts.empty()) {
    if (!toldEmpty_) Log::Warning("DamageIndicator: the pool holds no texts; numbers are not shown");
    toldEmpty_ = true;
    return nullptr;
  }
  // Read as unsigned because a signed remainder could be negative: with 10 texts, the show after
  // index 2147483647 (slot 7) has a negative index but still lands in slot 8.
  const size_t slot = static_cast<uint32_t>(index) % damageTexts.size();
  DamageTextScript* text = damageTexts[slot];
  // A plain show takes the text over; the amount it may have shown is gone.
  if (slot < tallies_.size()) tallies_[slot].counted = false;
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
  // The mask keeps the shift below 32, where it is defined; Purple (6) uses bit 64.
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
  // Room for the sign and the longest 64-bit value, 20 characters with its own minus, so the
  // conversion cannot run out of space. No terminator is written; the length marks the end.
  char text[24];
  size_t length;
  Amount(char sign, int64_t amount) {
    text[0] = sign;
    length = static_cast<size_t>(std::to_chars(text + 1, text + sizeof text, amount).ptr - text);
  }
  std::string_view view() const { return {text, length}; }
};
}  // namespace

void DamageIndicator::ShowAmount(Vec3 position, char sign, int32_t amount, ColorType color) {
  if (DamageIndicator* pool = scr.get()) pool->ShowAmountHere(position, sign, amount, color);
}

void DamageIndicator::ShowAmount(Node& followNode, char sign, int32_t amount, ColorType color) {
  if (DamageIndicator* pool = scr.get()) pool->ShowAmountHere(followNode, sign, amount, color);
}

void DamageIndicator::ShowAmountHere(Vec3 position, char sign, int32_t amount, ColorType color) {
  if (Tally* tally = MergeTarget(nullptr, position, sign, color)) {
    // Moved before Merge, which passes this point on to the text; the next hit's distance is then
    // measured from here.
    tally->point = position;
    Merge(*tally, amount);
    return;
  }
  // Must be read before Show, which advances index. At index 12 with 10 texts, Show uses slot 2
  // and leaves 13, so Count needs the 12 to mark the same slot.
  const uint32_t slot = static_cast<uint32_t>(index);
  Show(position, Amount(sign, amount).view(), color);
  Count(slot, nullptr, position, sign, color, amount);
}

void DamageIndicator::ShowAmountHere(Node& followNode, char sign, int32_t amount, ColorType color) {
  if (Tally* tally = MergeTarget(&followNode, followNode.position(), sign, color)) {
    Merge(*tally, amount);
    return;
  }
  const uint32_t slot = static_cast<uint32_t>(index);
  Show(followNode, Amount(sign, amount).view(), color);
  Count(slot, &followNode, followNode.position(), sign, color, amount);
}

void DamageIndicator::Count(uint32_t shown, Node* follow, Vec3 point, char sign, ColorType color, int32_t amount) {
  // An empty pool would make the remainder below divide by zero.
  if (damageTexts.empty() || tallies_.size() != damageTexts.size()) return;
  tallies_[shown % tallies_.size()] = Tally{follow, point, sign, color, amount, 1, Time::time(), true};
}

DamageIndicator::Tally* DamageIndicator::MergeTarget(Node* follow, Vec3 point, char sign, ColorType color) {
  // Written as a negation so that a NaN also turns merging off.
  if (!(mergeSeconds > 0.0f)) return nullptr;
  const double now = Time::time();
  Tally* best = nullptr;
  for (size_t i = 0; i < damageTexts.size() && i < tallies_.size(); ++i) {
    Tally& t = tallies_[i];
    const DamageTextScript& text = *damageTexts[i];
    if (!t.counted || !text.showing() || t.sign != sign || t.color != color) continue;
    if (now - t.lastAdd > static_cast<double>(mergeSeconds)) continue;
    if (follow != nullptr) {
      // The number must still be on the node: one whose node went has let go of it.
      if (t.follow != follow || text.following() != follow) continue;
    } else if (t.follow != nullptr || (t.point - point).magnitude() > mergeDistance) {
      continue;
    }
    // Of several, the one added to last.
    if (best == nullptr || t.lastAdd > best->lastAdd) best = &t;
  }
  return best;
}

void DamageIndicator::Merge(Tally& tally, int32_t amount) {
  // The sum is 64-bit, so adding up many 32-bit hits does not overflow.
  tally.amount += amount;
  ++tally.hits;
  tally.lastAdd = Time::time();
  // The tally must be an element of tallies_: its distance from the start is the slot of its text.
  DamageTextScript& text = *damageTexts[static_cast<size_t>(&tally - tallies_.data())];
  // The first show counts as hit 1 and adds no growth. With growPerMerge 0.1 and maxGrow 1.25,
  // hits 2, 3 and 4 give 1.1, 1.2 and 1.25.
  const float grow = std::min(maxGrow, 1.0f + growPerMerge * static_cast<float>(tally.hits - 1));
  text.AddUp(Amount(tally.sign, tally.amount).view(), mergeRestart, std::max(grow, 0.0f), tally.follow == nullptr ? &tally.point : nullptr);
}
