// One frame of a HUD of 400 elements while a finger drags across it: the input
// phase (latching, layout, hit tests, event dispatch) and the layout the
// renderer runs again before drawing, with the heap allocations per frame.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerHandlers.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/ui/InterfaceScaler.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace {

class Draggable : public Behaviour, public IPointerDownHandler, public IBeginDragHandler, public IDragHandler,
                  public IEndDragHandler, public IDropHandler {
 public:
  void OnPointerDown(const PointerEventData&) override { ++events_; }
  void OnBeginDrag(const PointerEventData&) override { ++events_; }
  void OnDrag(const PointerEventData& d) override { events_ += d.delta.x > 0 ? 1 : 2; }
  void OnEndDrag(const PointerEventData&) override { ++events_; }
  void OnDrop(const PointerEventData&) override { ++events_; }
  int events() const { return events_; }

 private:
  int events_ = 0;
};

void BM_InterfaceFrameWhileDragging(benchmark::State& state) {
  Engine engine;
  Screen::SetSize(1080, 1920);
  InputSystem& input = InputSystem::Install(engine);
  Entity& canvas = engine.CreateEntity("canvas");
  canvas.Add<InterfaceRoot>();
  InterfaceScaler& scaler = canvas.Add<InterfaceScaler>();
  scaler.scaleMode = InterfaceScaler::ScaleMode::ScaleWithScreenSize;

  // 20 panels of 10 cells, each cell an image with a label inside.
  const int panels = 20, cells = 10;
  for (int p = 0; p < panels; ++p) {
    Entity& panel = engine.CreateEntity("panel", &canvas.node());
    UiRect& pr = panel.Add<UiRect>();
    pr.SetAnchors({0, p / float(panels)}, {1, (p + 1) / float(panels)});
    pr.SetSizeDelta({-20, -4});
    panel.Add<UiGroup>().alpha = 0.9f;
    for (int c = 0; c < cells; ++c) {
      Entity& cell = engine.CreateEntity("cell", &panel.node());
      UiRect& cr = cell.Add<UiRect>();
      cr.SetAnchors({c / float(cells), 0}, {(c + 1) / float(cells), 1});
      cr.SetSizeDelta({-4, -4});
      cell.Add<UiImage>().SetFillAmount(0.5f);
      cell.Add<Draggable>();
      Entity& text = engine.CreateEntity("text", &cell.node());
      text.Add<UiRect>().SetAnchors({0, 0}, {1, 1});
      TextLabel& label = text.Add<TextLabel>();
      label.SetText("123");
      label.bestFit = true;
      label.pointerTarget = false;
    }
  }

  // One press, a drag across the screen and a release every 60 frames.
  int frame = 0;
  auto step = [&] {
    int phase = frame++ % 60;
    float x = 100.0f + 15.0f * static_cast<float>(phase);
    if (phase == 0) input.PointerDown({x, 960});
    else if (phase == 59) input.PointerUp({x, 960});
    else input.PointerMoved({x, 960});
    engine.Step(0.02f);
    InterfaceRoot::LayoutAll();  // as the renderer does before drawing
  };
  for (int i = 0; i < 120; ++i) step();  // warm up: starts, weak handles, buffers

  uint64_t allocsBefore = AllocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    step();
    ++frames;
  }
  uint64_t allocs = AllocationCount() - allocsBefore;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  state.counters["items"] = static_cast<double>(InterfaceRoot::roots().front()->items().size());
}
BENCHMARK(BM_InterfaceFrameWhileDragging)->Unit(benchmark::kMicrosecond);

}  // namespace
