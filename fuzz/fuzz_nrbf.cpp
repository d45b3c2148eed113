// Feeds arbitrary bytes to the save-file reader. Whatever decodes must write back, decode
// again under the same limits to the same graph, and write the same bytes a second time.
// Any other outcome aborts, which libFuzzer reports as a finding.

#include <cstdint>
#include <span>

#include "Finding.h"

#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  const nrbf::NrbfReader::Limits limits = nrbf::NrbfReader::limitsFor(size);
  auto first = nrbf::NrbfReader::read(input, limits);
  if (!first.ok()) {
    if (first.error().offset > size) Finding("fuzz_nrbf", "error offset past the input", first.error().message);
    return 0;
  }
  auto written = nrbf::NrbfWriter::write(first.value());
  if (!written.ok()) Finding("fuzz_nrbf", "a decoded graph does not write", written.error().message);

  // The output may be smaller than the input (runs of nulls merge), so it is read under the
  // limits the original input had.
  auto second = nrbf::NrbfReader::read(written.value(), limits);
  if (!second.ok()) {
    Finding("fuzz_nrbf", "written bytes do not decode",
            second.error().message + " at " + std::to_string(second.error().offset));
  }
  if (auto difference = second.value().differenceFrom(first.value())) {
    Finding("fuzz_nrbf", "the round trip changed the graph", *difference);
  }
  auto rewritten = nrbf::NrbfWriter::write(second.value());
  if (!rewritten.ok() || rewritten.value() != written.value()) {
    Finding("fuzz_nrbf", "writing is not stable", "the second write differs from the first");
  }
  return 0;
}
