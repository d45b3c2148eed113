#pragma once

#include "content/FieldTable.h"

class DataFiles;
class DataSession;
class TextSettingsData;

// The text styles asset, resources/TextSettingsData.json:
//   "fonts": [{"name": "Heavy", "font": "DejaVu Sans Bold", "fontScaleSize": 1.1}, …],
//   "t1": {"fontSettings": "Heavy", "outline": true, "outlineEffectDistance": [2, 2], …},
//   "t2" … "t4", "b1": the same.
// Each font is registered as an asset of its own ("Fonts/Heavy"), the styles as
// "TextSettingsData", which the settings name in uiSettings.textStyles. A style
// that names no font, or one the file does not have, is kept without one (every
// label that uses it says so); a faulty field keeps its default. A file that
// cannot be read leaves the asset out, and the labels keep their base sizes.
class TextStylesFile {
 public:
  static constexpr const char* kAssetName = "TextSettingsData";
  static constexpr const char* kFontPrefix = "Fonts/";

  // Reads and registers the asset from the resources; read before the settings,
  // which refer to it.
  static void Load(const DataFiles& files, DataSession& session);

  // The settings' reference to the asset, written as its name: null when the
  // asset was not loaded.
  static ValueReader<TextSettingsData*> Reference();
};
