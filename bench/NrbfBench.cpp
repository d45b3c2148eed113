// Reading and writing the save record with three cars in a list of capacity four
// (three_of_four.data, 746 bytes): the cost of one load and one save of the game's progress.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"

namespace {

// A file that cannot be opened yields no characters, hence an empty vector, which the callers turn
// into a skipped benchmark.
std::vector<std::uint8_t> loadSave() {
  std::ifstream file(std::string(IRONROAD_FIXTURES_DIR) + "/nrbf/three_of_four.data", std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// kAvgIterations divides the difference by the iteration count: 5000 allocations over 1000
// iterations report as 5.
void reportAllocations(benchmark::State& state, std::uint64_t before) {
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(AllocationCount() - before),
                                                benchmark::Counter::kAvgIterations);
}

void BM_NrbfReadSave(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = loadSave();
  // A trial decode before the count starts, so a bad fixture skips the run and its allocations
  // stay out of the result.
  if (bytes.empty() || !nrbf::NrbfReader::read(bytes).ok()) {
    state.SkipWithError("three_of_four.data is missing or does not decode");
    return;
  }
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) {
    // The graph dies at the end of each pass, so the measured time includes freeing it.
    auto graph = nrbf::NrbfReader::read(bytes);
    benchmark::DoNotOptimize(graph);
  }
  reportAllocations(state, before);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_NrbfReadSave);

void BM_NrbfWriteSave(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = loadSave();
  // Decoded once, outside the loop: only the writer is timed, on the same graph each pass.
  auto graph = nrbf::NrbfReader::read(bytes);
  if (!graph.ok()) {
    state.SkipWithError("three_of_four.data is missing or does not decode");
    return;
  }
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) {
    auto written = nrbf::NrbfWriter::write(graph.value());
    benchmark::DoNotOptimize(written);
  }
  reportAllocations(state, before);
  // Throughput is based on the fixture's size, not the written result's: 1000 iterations of 746
  // bytes count as 746,000.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_NrbfWriteSave);

}  // namespace
