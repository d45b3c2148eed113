// The player's switches file (settings.cfg) read back. A refusal leaves the switches
// as they were and says why; what is accepted must write back to a file that reads
// the same.

#include <cstdint>
#include <string>
#include <string_view>

#include "Finding.h"
#include "framework/PreferencesFile.h"

using StandardAssets::Preferences;
using StandardAssets::PreferencesFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Preferences::Values values{};
  for (bool& v : values) v = !Preferences::kDefaults[&v - values.data()];  // none of the defaults
  const Preferences::Values before = values;
  if (auto problem = PreferencesFile::Decode(text, values)) {
    if (problem->empty()) Finding("fuzz_preferences", "a refusal without a reason", "");
    if (values != before) Finding("fuzz_preferences", "a refused file changed the switches", *problem);
    return 0;
  }
  const std::string written = PreferencesFile::Encode(values);
  Preferences::Values again = before;
  if (auto problem = PreferencesFile::Decode(written, again)) Finding("fuzz_preferences", "a written file is refused", *problem);
  if (again != values) Finding("fuzz_preferences", "a written file reads otherwise", written);
  return 0;
}
