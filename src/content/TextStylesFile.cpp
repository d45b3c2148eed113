/*
 * Reads the text styles' JSON through field tables into plain records, then turns these into
 * shared assets in two steps. The fonts are registered first, which gives a map from name to font;
 * each style is then copied out of its record and its font name swapped for a pointer from that
 * map. The finished styles are registered last, so nothing can load them half filled. Faults
 * collect in the session under the file's shown path and cost only the font or field concerned,
 * while a file that does not read ends the load early.
 */
#include "content/TextStylesFile.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/DataSession.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "ui/FontSettings.h"
#include "ui/TextSettingsData.h"

namespace {

using Style = TextSettingsData::TextSettings;

// A font as the file writes it: its name, then the asset's fields.
struct FontRecord : FontSettings {
  // Lives in the record only: copying a FontRecord into a FontSettings drops it, and the name goes
  // on as the map's key and in the asset's path.
  std::string name;
};
// A style as the file writes it: the font by name, then the style's fields.
struct StyleRecord : Style {
  std::string fontName;
};
struct FileRecord {
  std::vector<FontRecord> fonts;
  StyleRecord t1, t2, t3, t4, b1;
};

constexpr size_t kNameLength = 200;
constexpr size_t kMostFonts = 64;
// Effects farther than this from their text, at size 36, are slips.
constexpr float kFarthestEffect = 100.0f;

// Where the file keeps the style of a type; none has no style.
StyleRecord FileRecord::*Member(TextType type) {
  // The table in Fields() and the loop in Load both go through this mapping, so a type is read
  // into and taken from the same record.
  switch (type) {
    case TextType::t1: return &FileRecord::t1;
    case TextType::t2: return &FileRecord::t2;
    case TextType::t3: return &FileRecord::t3;
    case TextType::t4: return &FileRecord::t4;
    case TextType::b1: return &FileRecord::b1;
    case TextType::none: break;
  }
  // Must not be applied to a record; both callers skip TextType::none before they ask.
  return nullptr;
}

// The tables are static, built on the first call and kept from then on. The font and style tables
// come before the file's, whose readers are made from them.
const FieldTable<FileRecord>& Fields() {
  static const FieldTable<FontRecord> font = FieldTable<FontRecord>()
                                                 .Add("name", &FontRecord::name, Read::Text(kNameLength))
                                                 .Add("font", &FontSettings::font, Read::Text(kNameLength))
                                                 .Add("fontScaleSize", &FontSettings::fontScaleSize, Read::Number(0.1f, 10));
  auto distance = [] { return Read::Vector2(-kFarthestEffect, kFarthestEffect); };
  static const FieldTable<StyleRecord> style =
      FieldTable<StyleRecord>()
          .Add("fontSettings", &StyleRecord::fontName, Read::Text(kNameLength))
          .Add("outline", &Style::outline, Read::Bool())
          .Add("outlineEffectDistance", &Style::outlineEffectDistance, distance())
          .Add("outlineEffectColor", &Style::outlineEffectColor, Read::Colour())
          .Add("shadow", &Style::shadow, Read::Bool())
          .Add("shadowEffectDistance", &Style::shadowEffectDistance, distance())
          .Add("shadowEffectColor", &Style::shadowEffectColor, Read::Colour());
  // Filled in a lambda run on the spot, since the style keys come from a loop over the types and
  // the finished table is const.
  static const FieldTable<FileRecord> file = [] {
    FieldTable<FileRecord> t;
    t.Add("fonts", &FileRecord::fonts, Read::ListOf(Read::RecordOf(font), kMostFonts));
    for (TextType type : kTextTypes)
      if (type != TextType::none) t.Add(TextTypeName(type), Member(type), Read::RecordOf(style));
    return t;
  }();
  return file;
}

// The fonts by name, each registered as an asset of its own; a font without a
// name, or with the name of one before it, is a fault and left out.
std::map<std::string, const FontSettings*> RegisterFonts(const std::vector<FontRecord>& fonts, const std::string& shown,
                                                         DataSession& session) {
  std::map<std::string, const FontSettings*> byName;
  for (size_t i = 0; i < fonts.size(); ++i) {
    // The index counts from 0 as in the file's array: a fault in the third font reads
    // "fonts[2].name: ".
    const std::string where = "fonts[" + std::to_string(i) + "].name: ";
    if (fonts[i].name.empty()) {
      session.Fault(shown, where + "expected the font's name; this font is left out");
      continue;
    }
    // The first font of a name wins. With "Heavy" listed twice, the second is reported and the map
    // still points to the first.
    if (byName.count(fonts[i].name) != 0) {
      session.Fault(shown, where + "\"" + fonts[i].name + "\" is taken by the font before it; this font is left out");
      continue;
    }
    auto asset = std::make_shared<FontSettings>(fonts[i]);
    // The raw pointer has to be taken before the move below, which leaves the local asset empty.
    // The map owns nothing.
    byName[fonts[i].name] = asset.get();
    Resources::AddShared<FontSettings>(TextStylesFile::kFontPrefix + fonts[i].name, std::move(asset));
  }
  return byName;
}

std::string Names(const std::map<std::string, const FontSettings*>& fonts) {
  std::string out;
  // The separator carries the next name's opening quote, so Heavy and Light come out as "Heavy",
  // "Light", in the map's alphabetical order.
  for (const auto& [name, font] : fonts) out += (out.empty() ? "\"" : ", \"") + name + "\"";
  return out.empty() ? "none" : out;
}

}  // namespace

void TextStylesFile::Load(const DataFiles& files, DataSession& session) {
  const std::string file = std::string(kAssetName) + ".json";
  const std::string shown = "resources/" + file;
  DataValue doc;
  if (session.Read(files, file, shown, doc) != DataSession::ReadResult::ok) {
    // A result other than ok without a recorded fault ends the load with no message from here.
    if (session.IsFaulty(shown)) Log::Error(shown + ": no text styles; labels keep their base sizes");
    return;
  }
  FileRecord record;
  session.Apply(doc, Fields(), &record);
  const std::map<std::string, const FontSettings*> fonts = RegisterFonts(record.fonts, shown, session);

  auto styles = std::make_shared<TextSettingsData>();
  for (TextType type : kTextTypes) {
    if (type == TextType::none) continue;
    const StyleRecord& read = record.*Member(type);
    Style& style = *styles->Style(type);
    // Copies the Style part alone; the font's name stays behind in the record. The font pointer is
    // set after this, or the copy would overwrite it.
    style = read;
    if (read.fontName.empty()) continue;
    auto found = fonts.find(read.fontName);
    if (found != fonts.end())
      style.fontSettings = found->second;
    else
      session.Fault(shown, std::string(TextTypeName(type)) + ".fontSettings: expected one of the fonts (" + Names(fonts) +
                               "), not \"" + read.fontName + "\"; the style has no font");
  }
  // Asked only now, so that faults from the fields, the fonts and the styles' font names all
  // count.
  if (session.IsFaulty(shown)) Log::Error(shown + ": the faulty fields keep their defaults, the rest is used");
  Resources::AddShared<TextSettingsData>(kAssetName, std::move(styles));
}

ValueReader<TextSettingsData*> TextStylesFile::Reference() {
  return [](FieldSource& s, TextSettingsData*& out) {
    size_t index = 0;
    // The list has one entry, so the index carries no news: the call only checks that the text is
    // the asset's name.
    if (!s.Choice(index, {kAssetName})) return false;
    // Looked up when the reader runs, not when it is made, which is why the asset has to be
    // registered before the settings are read.
    out = Resources::Load<TextSettingsData>(kAssetName);
    return true;
  };
}
