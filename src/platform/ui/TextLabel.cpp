/*
 * Keeps a label's text and caches its best-fit font size. A text change only raises a version; the
 * size is worked out when a layout calls Fit or a caller asks for it, and is reused while its
 * inputs stay equal.
 */
#include "platform/ui/TextLabel.h"

#include <algorithm>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/UiRect.h"

void TextLabel::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  ++textVersion_;
}

int TextLabel::bestFitSize() const {
  if (!bestFit) return fontSize;
  // The rectangle is not compared here, so after a resize alone the previous size stands until Fit
  // gets the new rectangle.
  bool stale = fitTextVersion_ != textVersion_ || fitMin_ != bestFitMinSize || fitMax_ != bestFitMaxSize || fitFont_ != font;
  if (stale) {
    // Not laid out since the text changed: measure against the rectangle as it stands.
    const UiRect* r = Get<UiRect>();
    Fit(r != nullptr ? r->rect().size() : Vec2{});
  }
  return fitSize_;
}

void TextLabel::Fit(Vec2 size) const {
  if (fitTextVersion_ == textVersion_ && fitRect_ == size && fitMin_ == bestFitMinSize && fitMax_ == bestFitMaxSize &&
      fitFont_ == font)
    return;
  fitTextVersion_ = textVersion_;
  fitRect_ = size;
  fitMin_ = bestFitMinSize;
  fitMax_ = bestFitMaxSize;
  fitFont_ = font;

  int lo = bestFitMinSize;
  int hi = bestFitMaxSize;
  if (lo < 1 || hi < lo) {
    if (!warned_) Log::Warning("TextLabel " + entity().name() + ": best fit sizes are not 1 <= min <= max; using min");
    warned_ = true;
    fitSize_ = std::max(1, lo);
    return;
  }
  const TextMetrics& metrics = TextMetrics::Current();
  auto fits = [&](int s) {
    Vec2 m = metrics.Measure(text_, font, s);
    return m.x <= size.x && m.y <= size.y;
  };
  // Larger sizes never fit better: search for the largest that fits.
  int best = lo;
  // For sizes 10 to 40 where 20 is the largest that fits, mid runs 25, 17, 21, 19, 20 and best
  // ends at 20.
  while (lo <= hi) {
    int mid = lo + (hi - lo) / 2;
    if (fits(mid)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  fitSize_ = best;
}
