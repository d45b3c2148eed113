#include "app/SimulatorChart.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/Policy.h"
#include "platform/render/PngFile.h"

namespace {

using Colour = SimulatorChart::Colour;
constexpr Colour kInk{40, 40, 40};
constexpr Colour kGrid{225, 225, 225};
constexpr Colour kPalette[] = {{31, 119, 180}, {230, 120, 20}, {44, 160, 44}, {200, 40, 40}, {140, 90, 180}};

// The figures and capitals of the chart, three pixels wide and five high, a
// row a number (its top three bits, left to right).
struct Glyph {
  char c;
  uint8_t rows[5];
};
constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'%', {5, 1, 2, 4, 5}}, {'.', {0, 0, 0, 0, 2}},
    {'-', {0, 0, 7, 0, 0}}, {'A', {2, 5, 7, 5, 5}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'I', {7, 2, 2, 2, 7}}, {'L', {4, 4, 4, 4, 7}},
    {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}},
    {'G', {3, 4, 5, 5, 3}}, {'O', {2, 5, 5, 5, 2}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}},
};
constexpr int kScale = 2;  // screen pixels per glyph pixel
constexpr int kAdvance = 4 * kScale;

struct Canvas {
  int width, height;
  std::vector<uint8_t> rgba;

  // White paper.
  Canvas(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 255) {}

  void Dot(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = 255;
  }
  void Box(int x0, int y0, int x1, int y1, Colour c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) Dot(x, y, c);
  }
  // A line `thickness` pixels wide.
  void Line(int x0, int y0, int x1, int y1, Colour c, int thickness = 1) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    const int lo = -(thickness - 1) / 2, hi = thickness / 2;
    for (int err = dx + dy;;) {
      Box(x0 + lo, y0 + lo, x0 + hi, y0 + hi, c);
      if (x0 == x1 && y0 == y1) break;
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x0 += sx;
      if (e2 <= dx) err += dx, y0 += sy;
    }
  }
  // Text with its top left corner at x, y; letters are drawn as capitals.
  void Text(int x, int y, const std::string& text, Colour c) {
    for (char ch : text) {
      const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      for (const Glyph& g : kGlyphs)
        if (g.c == up)
          for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
              if ((g.rows[row] >> (2 - col)) & 1)
                Box(x + col * kScale, y + row * kScale, x + col * kScale + kScale - 1, y + row * kScale + kScale - 1, c);
      x += kAdvance;
    }
  }
  static int TextWidth(const std::string& text) { return static_cast<int>(text.size()) * kAdvance - kScale; }
};

// A round top for an axis of values up to `most`: 1, 2 or 5 times a power of ten.
double NiceTop(double most) {
  if (most <= 0.0) return 1.0;
  const double power = std::pow(10.0, std::floor(std::log10(most)));
  for (double step : {1.0, 2.0, 5.0, 10.0})
    if (step * power >= most) return step * power;
  return 10.0 * power;
}

std::string Figure(double value) {
  char text[32];
  std::snprintf(text, sizeof text, value == std::floor(value) ? "%.0f" : "%.1f", value);
  return text;
}

// One panel: a value per level and policy against the levels asked for.
struct Panel {
  int left, top, right, bottom;  // the plot area, in pixels
  double yTop;
  const char* title;
  const char* unit;  // after each figure of the y axis
};

void DrawPanel(Canvas& canvas, const Panel& p, const SimulatorOptions& o, const std::vector<SimulatorTable::Row>& rows,
               double (*value)(const SimulatorTable::Row&)) {
  const int levels = o.lastLevel - o.firstLevel + 1;
  auto xOf = [&](int level) {
    if (levels == 1) return (p.left + p.right) / 2;
    return p.left + (p.right - p.left) * (level - o.firstLevel) / (levels - 1);
  };
  auto yOf = [&](double v) {
    return p.bottom - static_cast<int>(std::lround((p.bottom - p.top) * std::clamp(v / p.yTop, 0.0, 1.0)));
  };
  canvas.Text(p.left, p.top - 22, p.title, kInk);
  for (int i = 0; i <= 4; ++i) {
    const double v = p.yTop * i / 4.0;
    const int y = yOf(v);
    canvas.Line(p.left, y, p.right, y, kGrid);
    const std::string label = Figure(v) + p.unit;
    canvas.Text(p.left - 8 - Canvas::TextWidth(label), y - 5, label, kInk);
  }
  // A figure under every level, or under every few when they would crowd.
  const int every = std::max(1, (levels * 3 * kAdvance + (p.right - p.left) - 1) / (p.right - p.left));
  for (int level = o.firstLevel; level <= o.lastLevel; ++level) {
    const int x = xOf(level);
    canvas.Line(x, p.bottom, x, p.bottom + 4, kInk);
    if ((level - o.firstLevel) % every == 0) {
      const std::string label = std::to_string(level);
      canvas.Text(x - Canvas::TextWidth(label) / 2, p.bottom + 8, label, kInk);
    }
  }
  canvas.Line(p.left, p.top, p.left, p.bottom, kInk);
  canvas.Line(p.left, p.bottom, p.right, p.bottom, kInk);
  for (size_t policy = 0; policy < o.policies.size(); ++policy) {
    const Colour c = SimulatorChart::LineColour(policy);
    // Each line is narrower than the one drawn before it, so lines that run
    // together still show every colour.
    const int thickness = 3 + 2 * static_cast<int>(std::min<size_t>(o.policies.size() - 1 - policy, 3));
    const int half = thickness / 2 + 2;
    bool havePrevious = false;
    int px = 0, py = 0;
    for (const SimulatorTable::Row& r : rows) {
      if (r.policy != o.policies[policy]->name) continue;
      if (r.runs == 0) {  // a level no run reached breaks the line
        havePrevious = false;
        continue;
      }
      const int x = xOf(r.level), y = yOf(value(r));
      if (havePrevious) canvas.Line(px, py, x, y, c, thickness);
      canvas.Box(x - half, y - half, x + half, y + half, c);
      px = x;
      py = y;
      havePrevious = true;
    }
  }
}

}  // namespace

Colour SimulatorChart::LineColour(size_t policy) { return kPalette[policy % std::size(kPalette)]; }

std::vector<uint8_t> SimulatorChart::Draw(const SimulatorOptions& o, const std::vector<SimulatorTable::Row>& rows) {
  Canvas canvas(kWidth, kHeight);
  double longest = 0.0;
  for (const SimulatorTable::Row& r : rows)
    if (r.runs > 0) longest = std::max(longest, r.medianSeconds);
  const int left = 80, right = kWidth - 40;
  DrawPanel(canvas, {left, 60, right, 260, 1.0 * 100.0, "win rate", "%"}, o, rows,
            [](const SimulatorTable::Row& r) { return r.winRate * 100.0; });
  DrawPanel(canvas, {left, 340, right, 540, NiceTop(longest), "median game seconds", ""}, o, rows,
            [](const SimulatorTable::Row& r) { return r.medianSeconds; });
  canvas.Text((left + right) / 2 - Canvas::TextWidth("level") / 2, kHeight - 30, "level", kInk);
  // The key, top right: a swatch and the policy's name for each line.
  int y = 12;
  for (size_t policy = 0; policy < o.policies.size(); ++policy, y += 16) {
    const std::string name = o.policies[policy]->name;
    const int x = right - Canvas::TextWidth(name);
    canvas.Box(x - 22, y + 1, x - 8, y + 8, LineColour(policy));
    canvas.Text(x, y, name, kInk);
  }
  return std::move(canvas.rgba);
}

bool SimulatorChart::Write(const std::string& path, const SimulatorOptions& o,
                           const std::vector<SimulatorTable::Row>& rows, std::string* error) {
  return PngFile::Write(path, kWidth, kHeight, Draw(o, rows), error);
}
