/*
 * Describes to the component registry which keys a template may set on the damage numbers and the
 * banner, and how each value is read and bounded. Two colour-name tables serve twice: their pairs
 * are the choices accepted for "colorType", and NameOf turns a colour back into its name for
 * entries without a label. Each field function nests a table for one colour entry inside the table
 * of its behaviour, and AddNumbersAndBanner hands the results to the registry.
 */
#include <string>
#include <utility>
#include <vector>

#include "content/ComponentRegistry.h"
#include "content/RegistryParts.h"
#include "platform/core/Node.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"
#include "presentation/DamageIndicator.h"
#include "presentation/DamageIndicatorExample.h"
#include "presentation/DamageTextScript.h"
#include "presentation/FeedbackScript.h"

namespace registry {

namespace {

// A colour table's enumeration read by its value names; an entry written
// without a label is labelled with the name of its colour.
template <class E>
struct ColourNames {
  std::vector<std::pair<std::string, E>> values;
  // Linear search by value, so if two names shared a value the first listed would win. The
  // reference points into this table and lives only as long as it does.
  const std::string& NameOf(E e) const {
    for (const auto& v : values)
      if (v.second == e) return v.first;
    // A value missing from the table gets the first name, "White" in both tables here, so a table
    // must hold at least one entry.
    return values.front().first;
  }
};

const ColourNames<DamageIndicator::ColorType>& NumberColours() {
  using C = DamageIndicator::ColorType;
  // Static, so the references handed out here and by NameOf stay valid after the call.
  static const ColourNames<C> names{{{"White", C::White}, {"Red", C::Red}, {"Orange", C::Orange}, {"Yellow", C::Yellow},
                                     {"Green", C::Green}, {"Blue", C::Blue}, {"Purple", C::Purple}}};
  return names;
}

const ColourNames<FeedbackScript::ColorType>& BannerColours() {
  using C = FeedbackScript::ColorType;
  static const ColourNames<C> names{
      {{"White", C::White}, {"Blue", C::Blue}, {"Red", C::Red}, {"Orange", C::Orange}, {"Yellow", C::Yellow}}};
  return names;
}

// "colors": [{"colorType": "Red", "color": [1, 0.2, 0.2]}, …]
FieldTable<DamageIndicator> DamageIndicatorFields() {
  using Entry = DamageIndicator::ColorClass;
  // Must be static: RecordOf keeps only the table's address, and the reader built from it runs
  // long after this function has returned.
  static const FieldTable<Entry> entry = FieldTable<Entry>()
                                             .Add("n", &Entry::n, Read::Text(kName))
                                             .Add("colorType", &Entry::colorType, Read::Choice(NumberColours().values))
                                             .Add("color", &Entry::color, Read::Colour());
  // The count is read as a signed integer from 0 to 1000, so the cast to unsigned can't wrap.
  return FieldTable<DamageIndicator>()
      .Set<int32_t>("count", Read::Integer(0, 1000),
                    [](DamageIndicator& d, const int32_t& n) { d.count = static_cast<uint32_t>(n); })
      .Add("prefText", &DamageIndicator::prefText, Read::TemplateName())
      .Add("speed", &DamageIndicator::speed, Read::Number(0, 1000))
      .Add("moveCurve", &DamageIndicator::moveCurve, Read::Curve(-kFar, kFar, kKeys))
      .Add("scaleCurve", &DamageIndicator::scaleCurve, Read::Curve(-kFar, kFar, kKeys))
      .Add("mergeSeconds", &DamageIndicator::mergeSeconds, Read::Number(0, 60))
      .Add("mergeDistance", &DamageIndicator::mergeDistance, Read::Number(0, kFar))
      .Add("mergeRestart", &DamageIndicator::mergeRestart, Read::Number(0, 60))
      .Add("growPerMerge", &DamageIndicator::growPerMerge, Read::Number(0, 10))
      .Add("maxGrow", &DamageIndicator::maxGrow, Read::Number(0, 10))
      .Set<std::vector<Entry>>("colors", Read::ListOf(Read::RecordOf(entry), 32),
                               [](DamageIndicator& d, const std::vector<Entry>& colors) {
                                 // The setter gets a const list, so labels are filled in the copy.
                                 // The list replaces whatever the behaviour held before.
                                 d.colors = colors;
                                 // {"colorType": "Red"} without "n" ends up with n = "Red"; a
                                 // written label is kept.
                                 for (Entry& e : d.colors)
                                   if (e.n.empty()) e.n = NumberColours().NameOf(e.colorType);
                               });
}

// The banner's parts are paths in its tree: "trScale": "Banner", "text": "Banner/Text".
FieldTable<FeedbackScript> FeedbackScriptFields() {
  using Entry = FeedbackScript::MyColors;
  // Static for the same reason as the damage numbers' entry table: RecordOf refers to it by
  // address.
  static const FieldTable<Entry> entry = FieldTable<Entry>()
                                             .Add("name", &Entry::name, Read::Text(kName))
                                             .Add("colorType", &Entry::colorType, Read::Choice(BannerColours().values))
                                             .Add("color", &Entry::color, Read::Colour());
  // The three references go through Add, since Set rejects pointers: each is bound into its member
  // once the tree is built.
  return FieldTable<FeedbackScript>()
      .Add("trScale", &FeedbackScript::trScale, Read::NodeAt())
      .Add("text", &FeedbackScript::text, Read::ComponentAt<TextLabel>())
      .Add("cg", &FeedbackScript::cg, Read::ComponentAt<UiGroup>())
      .Add("str", &FeedbackScript::str, Read::ListOf(Read::Text(kName), 100))
      .Set<std::vector<Entry>>("myColors", Read::ListOf(Read::RecordOf(entry), 32),
                               [](FeedbackScript& f, const std::vector<Entry>& colors) {
                                 f.myColors = colors;
                                 // Runs after the whole list is read, so the order of "name" and
                                 // "colorType" within an entry doesn't matter.
                                 for (Entry& e : f.myColors)
                                   if (e.name.empty()) e.name = BannerColours().NameOf(e.colorType);
                               });
}

}  // namespace

// The damage numbers and the banner: one line per behaviour, with the fields a
// template may set.
void AddNumbersAndBanner(ComponentRegistry& r) {
  r.Add<DamageIndicator>("DamageIndicator", DamageIndicatorFields())
      .Add<DamageTextScript>("DamageTextScript")
      .Add<DamageIndicatorExample>("DamageIndicatorExample",
                                   FieldTable<DamageIndicatorExample>()
                                       .Add("seconds", &DamageIndicatorExample::seconds, Seconds())
                                       .Add("world", &DamageIndicatorExample::world, Read::Bool()))
      .Add<FeedbackScript>("FeedbackScript", FeedbackScriptFields());
}

}  // namespace registry
