/*
 * Picks the style member for a text type; the pointer leads into this asset, so it is valid only
 * as long as the asset lives.
 */
#include "ui/TextSettingsData.h"

const TextSettingsData::TextSettings* TextSettingsData::Style(TextType type) const {
  switch (type) {
    case TextType::none: return nullptr;
    case TextType::t1: return &t1;
    case TextType::t2: return &t2;
    case TextType::t3: return &t3;
    case TextType::t4: return &t4;
    case TextType::b1: return &b1;
  }
  return nullptr;
}

TextSettingsData::TextSettings* TextSettingsData::Style(TextType type) {
  return const_cast<TextSettings*>(static_cast<const TextSettingsData*>(this)->Style(type));
}
