#include "content/ComponentRegistry.h"

#include <cstdint>
#include <span>

#include "content/RegistryParts.h"
#include "content/RowRecipe.h"
#include "convoy/Car.h"
#include "convoy/CarManager.h"
#include "convoy/CarUpgrade.h"
#include "convoy/DeltaScript.h"
#include "convoy/Health.h"
#include "convoy/HealthBar.h"
#include "convoy/MovementController.h"
#include "convoy/RoadManager.h"
#include "convoy/SettingsScript.h"
#include "framework/ConnectionChecker.h"
#include "framework/DevPanel.h"
#include "framework/DisableOnRelease.h"
#include "framework/FadeScript.h"
#include "framework/LoadBlackImage.h"
#include "framework/LoadFillBar.h"
#include "gameflow/GameManager.h"
#include "gameflow/UIManager.h"
#include "gameflow/LevelSpawnManager.h"
#include "garage/CellObject.h"
#include "garage/GridCell.h"
#include "garage/MergeManager.h"
#include "garage/MoneyManager.h"
#include "garage/UIMoveManager.h"
#include "garage/UIMover.h"
#include "platform/camera/Camera.h"
#include "platform/effects/AnimationController.h"
#include "platform/effects/Emitter.h"
#include "platform/effects/HitFlash.h"
#include "platform/effects/LegacyAnimation.h"
#include "platform/effects/LineRenderer.h"
#include "platform/math/Quat.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/ui/InterfaceScaler.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiOutline.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiShadow.h"
#include "platform/ui/UiTextInput.h"
#include "presentation/CameraController.h"
#include "presentation/DisappearAfter.h"
#include "presentation/FOVScaler.h"
#include "presentation/PopUpScript.h"
#include "presentation/UICamera.h"
#include "presentation/WarningScript.h"
#include "ui/AnimationPopup.h"
#include "ui/ButtonClick.h"
#include "ui/GetCurrentLevel.h"
#include "ui/PanelManager.h"
#include "ui/PanelSafeArea.h"
#include "ui/PanelTypeHolder.h"

using namespace StandardAssets;

namespace {

using namespace registry;

FieldTable<MeshRenderer> MeshRendererFields() {
  using P = MeshRenderer::Primitive;
  return FieldTable<MeshRenderer>()
      .Add("primitive", &MeshRenderer::primitive,
           Read::Choice<P>({{"Box", P::Box}, {"Cylinder", P::Cylinder}, {"Cone", P::Cone}, {"Sphere", P::Sphere},
                            {"Capsule", P::Capsule}, {"Plane", P::Plane}, {"Wedge", P::Wedge}}))
      .Add("color", &MeshRenderer::color, Read::Colour())
      .Add("localOffset", &MeshRenderer::localOffset, Position())
      .Set<Vec3>("localRotation", Read::Vector3(-kAngle, kAngle),
                 [](MeshRenderer& m, const Vec3& euler) { m.localRotation = Quat::Euler(euler); })
      .Add("localScale", &MeshRenderer::localScale, Read::Vector3(-kFar, kFar))
      .Add("visible", &MeshRenderer::visible, Read::Bool());
}

FieldTable<Camera> CameraFields() {
  using C = Camera::ClearFlags;
  return FieldTable<Camera>()
      .Add("fieldOfView", &Camera::fieldOfView, Read::Number(1, 179))
      .Add("orthographic", &Camera::orthographic, Read::Bool())
      .Add("orthographicSize", &Camera::orthographicSize, Read::Number(0.001f, kFar))
      .Add("nearClipPlane", &Camera::nearClipPlane, Read::Number(0.001f, kFar))
      .Add("farClipPlane", &Camera::farClipPlane, Read::Number(0.01f, kFar))
      .Add("depth", &Camera::depth, Read::Number(-100, 100))
      .Add("cullingMask", &Camera::cullingMask, Layers())
      .Add("clearFlags", &Camera::clearFlags,
           Read::Choice<C>({{"Skybox", C::Skybox}, {"SolidColor", C::SolidColor}, {"Depth", C::Depth}, {"Nothing", C::Nothing}}))
      .Add("backgroundColor", &Camera::backgroundColor, Read::Colour())
      .Add("isMain", &Camera::isMain, Read::Bool());
}

// A collider's shape as a file writes it: one of box, sphere or capsule.
const FieldTable<Collider::Box>& BoxFields() {
  static const FieldTable<Collider::Box> t =
      FieldTable<Collider::Box>().Add("center", &Collider::Box::center, Position()).Add("size", &Collider::Box::size, Size());
  return t;
}
const FieldTable<Collider::Sphere>& SphereFields() {
  static const FieldTable<Collider::Sphere> t = FieldTable<Collider::Sphere>()
                                                    .Add("center", &Collider::Sphere::center, Position())
                                                    .Add("radius", &Collider::Sphere::radius, Read::Number(0, kFar));
  return t;
}
const FieldTable<Collider::Capsule>& CapsuleFields() {
  using A = Collider::Axis;
  static const FieldTable<Collider::Capsule> t =
      FieldTable<Collider::Capsule>()
          .Add("center", &Collider::Capsule::center, Position())
          .Add("radius", &Collider::Capsule::radius, Read::Number(0, kFar))
          .Add("height", &Collider::Capsule::height, Read::Number(0, kFar))
          .Add("axis", &Collider::Capsule::axis, Read::Choice<A>({{"X", A::X}, {"Y", A::Y}, {"Z", A::Z}}));
  return t;
}

FieldTable<Collider> ColliderFields() {
  return FieldTable<Collider>()
      .Set<Collider::Box>("box", Read::RecordOf(BoxFields()),
                          [](Collider& c, const Collider::Box& b) { c.SetBox(b.center, b.size); })
      .Set<Collider::Sphere>("sphere", Read::RecordOf(SphereFields()),
                             [](Collider& c, const Collider::Sphere& s) { c.SetSphere(s.center, s.radius); })
      .Set<Collider::Capsule>("capsule", Read::RecordOf(CapsuleFields()), [](Collider& c, const Collider::Capsule& s) {
        c.SetCapsule(s.center, s.radius, s.height, s.axis);
      })
      .Set<bool>("isTrigger", Read::Bool(), [](Collider& c, const bool& t) { c.SetTrigger(t); });
}

FieldTable<PhysicsBody> PhysicsBodyFields() {
  return FieldTable<PhysicsBody>()
      .Set<float>("mass", Read::Number(0.001f, 1e6f), [](PhysicsBody& b, const float& m) { b.SetMass(m); })
      .Set<bool>("isKinematic", Read::Bool(), [](PhysicsBody& b, const bool& k) { b.SetKinematic(k); })
      .Set<bool>("useGravity", Read::Bool(), [](PhysicsBody& b, const bool& g) { b.SetUseGravity(g); });
}

const FieldTable<Emitter::Burst>& BurstFields() {
  static const FieldTable<Emitter::Burst> t = FieldTable<Emitter::Burst>()
                                                  .Add("timeSeconds", &Emitter::Burst::timeSeconds, Seconds())
                                                  .Add("count", &Emitter::Burst::count, Read::Integer(0, 10000));
  return t;
}
const FieldTable<Emitter::ColourKey>& ColourKeyFields() {
  static const FieldTable<Emitter::ColourKey> t = FieldTable<Emitter::ColourKey>()
                                                      .Add("time", &Emitter::ColourKey::time, Read::Number(0, 1))
                                                      .Add("colour", &Emitter::ColourKey::colour, Read::Colour());
  return t;
}

FieldTable<Emitter> EmitterFields() {
  using S = Emitter::Shape;
  return FieldTable<Emitter>()
      .Add("maxParticles", &Emitter::maxParticles, Read::Integer(0, 100000))
      .Add("durationSeconds", &Emitter::durationSeconds, Read::Number(0.001f, 3600))
      .Add("looping", &Emitter::looping, Read::Bool())
      .Add("playOnAwake", &Emitter::playOnAwake, Read::Bool())
      .Add("ratePerSecond", &Emitter::ratePerSecond, Read::Number(0, 100000))
      .Add("bursts", &Emitter::bursts, Read::ListOf(Read::RecordOf(BurstFields()), kKeys))
      .Add("lifetimeMinSeconds", &Emitter::lifetimeMinSeconds, Seconds())
      .Add("lifetimeMaxSeconds", &Emitter::lifetimeMaxSeconds, Seconds())
      .Add("speedMin", &Emitter::speedMin, Read::Number(-kFar, kFar))
      .Add("speedMax", &Emitter::speedMax, Read::Number(-kFar, kFar))
      .Add("sizeMin", &Emitter::sizeMin, Read::Number(0, kFar))
      .Add("sizeMax", &Emitter::sizeMax, Read::Number(0, kFar))
      .Add("sizeOverLife", &Emitter::sizeOverLife, Read::Curve(-kFar, kFar, kKeys))
      .Add("startColour", &Emitter::startColour, Read::Colour())
      .Add("colourOverLife", &Emitter::colourOverLife, Read::ListOf(Read::RecordOf(ColourKeyFields()), kKeys))
      .Add("gravityModifier", &Emitter::gravityModifier, Read::Number(-100, 100))
      .Add("shape", &Emitter::shape, Read::Choice<S>({{"Point", S::Point}, {"Sphere", S::Sphere}, {"Cone", S::Cone}}))
      .Add("radius", &Emitter::radius, Read::Number(0, kFar))
      .Add("coneAngleDegrees", &Emitter::coneAngleDegrees, Read::Number(0, 180))
      .Set<int32_t>("randomSeed", Read::Integer(0, INT32_MAX),
                    [](Emitter& e, const int32_t& seed) { e.randomSeed = static_cast<uint32_t>(seed); });
}

FieldTable<LineRenderer> LineRendererFields() {
  return FieldTable<LineRenderer>()
      .Add("width", &LineRenderer::width, Read::Number(0, kFar))
      .Add("colour", &LineRenderer::colour, Read::Colour())
      .Set<std::vector<Vec3>>("points", Read::ListOf(Position(), 1000),
                              [](LineRenderer& l, const std::vector<Vec3>& p) { l.SetPoints(p); })
      .Set<bool>("shown", Read::Bool(), [](LineRenderer& l, const bool& shown) { l.SetShown(shown); });
}

FieldTable<HitFlash> HitFlashFields() {
  return FieldTable<HitFlash>()
      .Add("colour", &HitFlash::colour, Read::Colour())
      .Add("fadeOutSeconds", &HitFlash::fadeOutSeconds, Seconds())
      .Add("intensity", &HitFlash::intensity, Read::Number(0, 10));
}

FieldTable<AnimationController> AnimationControllerFields() {
  using Layer = AnimationController::Layer;
  using Parameter = AnimationController::Parameter;
  static const FieldTable<Layer> layer = FieldTable<Layer>()
                                             .Add("name", &Layer::name, Read::Text(kName))
                                             .Add("weight", &Layer::weight, Read::Number(0, 1));
  static const FieldTable<Parameter> parameter = FieldTable<Parameter>()
                                                     .Add("name", &Parameter::name, Read::Text(kName))
                                                     .Add("value", &Parameter::value, Read::Number(-kFar, kFar));
  return FieldTable<AnimationController>()
      .Set<std::vector<Layer>>("layers", Read::ListOf(Read::RecordOf(layer), 16),
                               [](AnimationController& a, const std::vector<Layer>& layers) {
                                 for (const Layer& l : layers) a.AddLayer(l.name, l.weight);
                               })
      .Set<std::vector<Parameter>>("parameters", Read::ListOf(Read::RecordOf(parameter), kKeys),
                                   [](AnimationController& a, const std::vector<Parameter>& parameters) {
                                     for (const Parameter& p : parameters) a.AddFloat(p.name, p.value);
                                   });
}

// A clip track as a file writes it: one curve per component, [x, y, z], each optional.
struct TrackData {
  std::string path;
  std::vector<KeyCurve> position;
  std::vector<KeyCurve> eulerAngles;
  std::vector<KeyCurve> scale;
};
struct ClipData {
  std::string name;
  LegacyAnimation::WrapMode wrap = LegacyAnimation::WrapMode::Once;
  float lengthSeconds = 0.0f;
  std::vector<TrackData> tracks;
};

FieldTable<LegacyAnimation> LegacyAnimationFields() {
  using W = LegacyAnimation::WrapMode;
  auto curves = [] { return Read::ListOf(Read::Curve(-kFar, kFar, kKeys), 3); };
  static const FieldTable<TrackData> track = FieldTable<TrackData>()
                                                 .Add("path", &TrackData::path, Read::Text(500))
                                                 .Add("position", &TrackData::position, curves())
                                                 .Add("eulerAngles", &TrackData::eulerAngles, curves())
                                                 .Add("scale", &TrackData::scale, curves());
  static const FieldTable<ClipData> clip =
      FieldTable<ClipData>()
          .Add("name", &ClipData::name, Read::Text(kName))
          .Add("wrap", &ClipData::wrap,
               Read::Choice<W>({{"Once", W::Once}, {"Loop", W::Loop}, {"PingPong", W::PingPong}, {"ClampForever", W::ClampForever}}))
          .Add("lengthSeconds", &ClipData::lengthSeconds, Seconds())
          .Add("tracks", &ClipData::tracks, Read::ListOf(Read::RecordOf(track), 64));
  return FieldTable<LegacyAnimation>()
      .Add("playAutomatically", &LegacyAnimation::playAutomatically, Read::Bool())
      .Add("defaultClip", &LegacyAnimation::defaultClip, Read::Text(kName))
      .Set<std::vector<ClipData>>("clips", Read::ListOf(Read::RecordOf(clip), 32),
                                  [](LegacyAnimation& a, const std::vector<ClipData>& clips) {
                                    for (const ClipData& c : clips) {
                                      LegacyAnimation::Clip out{c.name, c.wrap, c.lengthSeconds, {}};
                                      for (const TrackData& t : c.tracks) {
                                        LegacyAnimation::Track track;
                                        track.path = t.path;
                                        for (size_t i = 0; i < 3; ++i) {
                                          if (i < t.position.size()) track.position[i] = t.position[i];
                                          if (i < t.eulerAngles.size()) track.eulerAngles[i] = t.eulerAngles[i];
                                          if (i < t.scale.size()) track.scale[i] = t.scale[i];
                                        }
                                        out.tracks.push_back(std::move(track));
                                      }
                                      a.AddClip(std::move(out));
                                    }
                                  });
}

FieldTable<InterfaceRoot> InterfaceRootFields() {
  using M = InterfaceRoot::RenderMode;
  return FieldTable<InterfaceRoot>()
      .Add("renderMode", &InterfaceRoot::renderMode,
           Read::Choice<M>({{"ScreenOverlay", M::ScreenOverlay}, {"ScreenCamera", M::ScreenCamera}, {"World", M::World}}))
      .Add("planeDistance", &InterfaceRoot::planeDistance, Read::Number(0.01f, kFar))
      .Add("sortOrder", &InterfaceRoot::sortOrder, Read::Integer(-32768, 32767));
}

FieldTable<InterfaceScaler> InterfaceScalerFields() {
  using S = InterfaceScaler::ScaleMode;
  using M = InterfaceScaler::ScreenMatchMode;
  return FieldTable<InterfaceScaler>()
      .Add("scaleMode", &InterfaceScaler::scaleMode,
           Read::Choice<S>({{"ConstantPixelSize", S::ConstantPixelSize}, {"ScaleWithScreenSize", S::ScaleWithScreenSize}}))
      .Add("scaleFactor", &InterfaceScaler::scaleFactor, Read::Number(0.01f, 100))
      .Add("referenceResolution", &InterfaceScaler::referenceResolution, Read::Vector2(1, 100000))
      .Add("screenMatchMode", &InterfaceScaler::screenMatchMode,
           Read::Choice<M>({{"MatchWidthOrHeight", M::MatchWidthOrHeight}, {"Expand", M::Expand}, {"Shrink", M::Shrink}}))
      .Add("matchWidthOrHeight", &InterfaceScaler::matchWidthOrHeight, Read::Number(0, 1));
}

FieldTable<UiRect> UiRectFields() {
  auto fraction = [] { return Read::Vector2(-10, 10); };
  return FieldTable<UiRect>()
      .Set<Vec2>("anchorMin", fraction(), [](UiRect& r, const Vec2& v) { r.SetAnchorMin(v); })
      .Set<Vec2>("anchorMax", fraction(), [](UiRect& r, const Vec2& v) { r.SetAnchorMax(v); })
      .Set<Vec2>("pivot", fraction(), [](UiRect& r, const Vec2& v) { r.SetPivot(v); })
      .Set<Vec2>("sizeDelta", Read::Vector2(-kFar, kFar), [](UiRect& r, const Vec2& v) { r.SetSizeDelta(v); })
      .Set<Vec2>("anchoredPosition", Read::Vector2(-kFar, kFar),
                 [](UiRect& r, const Vec2& v) { r.SetAnchoredPosition(v); });
}

FieldTable<UiImage> UiImageFields() {
  using S = UiImage::Shape;
  using F = UiImage::FillDirection;
  return FieldTable<UiImage>()
      .Add("color", &UiImage::color, Read::Colour())
      .Add("pointerTarget", &UiImage::pointerTarget, Read::Bool())
      .Add("shape", &UiImage::shape,
           Read::Choice<S>({{"Rectangle", S::Rectangle}, {"RoundedRectangle", S::RoundedRectangle}, {"Circle", S::Circle}}))
      .Add("sprite", &UiImage::sprite, Read::Text(kName))
      .Add("fillDirection", &UiImage::fillDirection,
           Read::Choice<F>({{"LeftToRight", F::LeftToRight}, {"RightToLeft", F::RightToLeft}, {"BottomToTop", F::BottomToTop},
                            {"TopToBottom", F::TopToBottom}, {"RadialClockwise", F::RadialClockwise}}))
      .Set<float>("fillAmount", Read::Number(0, 1), [](UiImage& i, const float& f) { i.SetFillAmount(f); });
}

FieldTable<TextLabel> TextLabelFields() {
  using A = TextLabel::Alignment;
  return FieldTable<TextLabel>()
      .Set<std::string>("text", Read::Text(2000), [](TextLabel& t, const std::string& s) { t.SetText(s); })
      .Add("color", &TextLabel::color, Read::Colour())
      .Add("pointerTarget", &TextLabel::pointerTarget, Read::Bool())
      .Add("fontSize", &TextLabel::fontSize, Read::Integer(1, 1000))
      .Add("font", &TextLabel::font, Read::Text(kName))
      .Add("alignment", &TextLabel::alignment,
           Read::Choice<A>({{"UpperLeft", A::UpperLeft}, {"UpperCenter", A::UpperCenter}, {"UpperRight", A::UpperRight},
                            {"MiddleLeft", A::MiddleLeft}, {"MiddleCenter", A::MiddleCenter}, {"MiddleRight", A::MiddleRight},
                            {"LowerLeft", A::LowerLeft}, {"LowerCenter", A::LowerCenter}, {"LowerRight", A::LowerRight}}))
      .Add("bestFit", &TextLabel::bestFit, Read::Bool())
      .Add("bestFitMinSize", &TextLabel::bestFitMinSize, Read::Integer(1, 1000))
      .Add("bestFitMaxSize", &TextLabel::bestFitMaxSize, Read::Integer(1, 1000));
}

template <class Effect>
FieldTable<Effect> EffectFields() {
  return FieldTable<Effect>()
      .Add("effectDistance", &Effect::effectDistance, Read::Vector2(-1000, 1000))
      .Add("effectColor", &Effect::effectColor, Read::Colour());
}

FieldTable<UiGroup> UiGroupFields() {
  return FieldTable<UiGroup>()
      .Add("alpha", &UiGroup::alpha, Read::Number(0, 1))
      .Add("interactable", &UiGroup::interactable, Read::Bool())
      .Add("blocksPointer", &UiGroup::blocksPointer, Read::Bool());
}

FieldTable<UiTextInput> UiTextInputFields() {
  return FieldTable<UiTextInput>()
      .Add("textLabel", &UiTextInput::textLabel, Read::ComponentAt<TextLabel>())
      .Add("placeholder", &UiTextInput::placeholder, Read::ComponentAt<TextLabel>())
      .Add("characterLimit", &UiTextInput::characterLimit, Read::Integer(0, 10000));
}

FieldTable<LevelSpawnManager> LevelSpawnManagerFields() {
  return FieldTable<LevelSpawnManager>()
      .Add("levelCount", &LevelSpawnManager::levelCount, Read::Integer(1, 10000))
      .Add("tutorialLevels", &LevelSpawnManager::tutorialLevels, Read::ListOf(Read::Integer(1, 10000), 1000))
      .Add("openThis", &LevelSpawnManager::openThis, Read::Bool())
      .Add("openThisLevel", &LevelSpawnManager::openThisLevel, Read::TemplateName())
      .Add("spawn", &LevelSpawnManager::spawn, Read::Bool());
}

FieldTable<PanelTypeHolder> PanelTypeHolderFields() {
  using P = PanelType;
  return FieldTable<PanelTypeHolder>().Add(
      "panelType", &PanelTypeHolder::panelType,
      Read::Choice<P>({{"menu", P::menu}, {"game", P::game}, {"win", P::win}, {"lose", P::lose}, {"level", P::level},
                       {"coins", P::coins}, {"settings", P::settings}, {"dev", P::dev}}));
}

FieldTable<GetCurrentLevel> GetCurrentLevelFields() {
  using T = GetCurrentLevel::TextType;
  return FieldTable<GetCurrentLevel>().Add(
      "textType", &GetCurrentLevel::textType,
      Read::Choice<T>({{"level", T::level}, {"levelCompleted", T::levelCompleted}, {"levelFailed", T::levelFailed}}));
}

FieldTable<LoadFillBar> LoadFillBarFields() {
  return FieldTable<LoadFillBar>().Add("fillImage", &LoadFillBar::fillImage, Read::ComponentAt<UiImage>());
}

FieldTable<RowRecipe> RowFields() {
  return FieldTable<RowRecipe>()
      .Add("template", &RowRecipe::copy, Read::TemplateName())
      .Add("count", &RowRecipe::count, Read::Integer(0, 1000))
      .Add("start", &RowRecipe::start, Position())
      .Add("step", &RowRecipe::step, Position())
      .Add("offsets", &RowRecipe::offsets, Read::ListOf(Position(), 64))
      .Add("mirrorX", &RowRecipe::mirrorX, Read::Bool())
      .CountsCopies(&RowRecipe::copies);
}

// Road, camera rig, pop / warning / disappear effects, coin flight, scale pop and safe area.
void AddRoadCameraEffectsAndWidgets(ComponentRegistry& r) {
  using View = CameraController::CameraViewTypes;
  using Values = CameraController::CameraValues;
  using Method = CameraController::UpdateMethod;
  auto views = [] { return Read::Choice<View>({{"StartCamera", View::StartCamera}, {"UpdateCamera", View::UpdateCamera}}); };
  auto bounds = [] { return Read::Vector2(-kFar, kFar); };
  static const FieldTable<Values> cameraValues = FieldTable<Values>()
                                                     .Add("cameraViewType", &Values::cameraViewType, views())
                                                     .Add("offset", &Values::offset, Position())
                                                     .Add("rotation", &Values::rotation, Read::Vector3(-kAngle, kAngle))
                                                     .Add("speed", &Values::speed, Read::Number(0, 1000))
                                                     .Add("limitX", &Values::limitX, Read::Bool())
                                                     .Add("xLimit", &Values::xLimit, bounds())
                                                     .Add("limitY", &Values::limitY, Read::Bool())
                                                     .Add("yLimit", &Values::yLimit, bounds())
                                                     .Add("limitZ", &Values::limitZ, Read::Bool())
                                                     .Add("zLimit", &Values::zLimit, bounds())
                                                     .Add("changeCulling", &Values::changeCulling, Read::Bool())
                                                     .Add("cullingMask", &Values::cullingMask, Layers());
  r.Add<RoadManager>("RoadManager", FieldTable<RoadManager>()
                                        .Add("target", &RoadManager::target, Read::NodeAt())
                                        .Add("roadLength", &RoadManager::roadLength, Read::Number(0, kFar))
                                        .Add("roads", &RoadManager::roads, Read::ListOf(Read::NodeAt(), 64)))
      .Add<CameraController>(
          "CameraController",
          FieldTable<CameraController>()
              .Add("cameraValues", &CameraController::cameraValues, Read::ListOf(Read::RecordOf(cameraValues), 16))
              .Add("updateMethod", &CameraController::updateMethod,
                   Read::Choice<Method>({{"EveryFrame", Method::EveryFrame},
                                         {"EveryPhysicsStep", Method::EveryPhysicsStep},
                                         {"LateInFrame", Method::LateInFrame}}))
              .Add("startView", &CameraController::startView, views())
              // The view the run's start switches to ("onPlay": "UpdateCamera").
              .Set<View>("onPlay", views(),
                         [](CameraController& rig, const View& view) {
                           rig.Own(GameManager::onPlay.Subscribe([&rig, view] { rig.ChangeCamera(view); }));
                         })
              .Add("target", &CameraController::target, Read::NodeAt())
              .Add("cam", &CameraController::cam, Read::ComponentAt<Camera>()))
      .Add<UICamera>("UICamera", FieldTable<UICamera>()
                                     .Add("cam", &UICamera::cam, Read::ComponentAt<Camera>())
                                     .Add("refCamera", &UICamera::refCamera, Read::ComponentAt<Camera>()))
      .Add<FOVScaler>("FOVScaler", FieldTable<FOVScaler>()
                                       .Add("isVirtualCamera", &FOVScaler::isVirtualCamera, Read::Bool())
                                       .Add("updateInEditor", &FOVScaler::updateInEditor, Read::Bool())
                                       .Add("defaultFOV", &FOVScaler::defaultFOV, Read::Number(1, 179)))
      .Add<PopUpScript>("PopUpScript", FieldTable<PopUpScript>()
                                           .Add("scalingSpeed", &PopUpScript::scalingSpeed, Read::Number(0, 1000))
                                           .Add("maxScaleFactor", &PopUpScript::maxScaleFactor, Read::Number(0, 100)))
      .Add<WarningScript>("WarningScript", FieldTable<WarningScript>().Add("image", &WarningScript::image, Read::EntityAt()))
      .Add<DisappearAfter>("DisappearAfter", FieldTable<DisappearAfter>()
                                                 .Add("runWhenEnabled", &DisappearAfter::runWhenEnabled, Read::Bool())
                                                 .Add("delay", &DisappearAfter::delay, Seconds())
                                                 .Add("hasRagdoll", &DisappearAfter::hasRagdoll, Read::Bool())
                                                 .Add("shrink", &DisappearAfter::shrink, Read::Bool())
                                                 .Add("shrinkTime", &DisappearAfter::shrinkTime, Seconds())
                                                 .Add("pivot", &DisappearAfter::pivot, Read::NodeAt()))
      .Add<UIMoveManager>("UIMoveManager", FieldTable<UIMoveManager>()
                                               .Add("prefObject", &UIMoveManager::prefObject, Read::TemplateName())
                                               .Add("count", &UIMoveManager::count, Read::Integer(0, 1000)))
      .Add<UIMover>("UIMover", FieldTable<UIMover>()
                                   .Add("speedCurve", &UIMover::speedCurve, Read::Curve(-kFar, kFar, kKeys))
                                   .Add("r", &UIMover::r, Read::Number(0, kFar)))
      .Add<AnimationPopup>("AnimationPopup", FieldTable<AnimationPopup>()
                                                 .Add("ownCurve", &AnimationPopup::ownCurve, Read::Bool())
                                                 .Add("scaleCurve", &AnimationPopup::scaleCurve, Read::Curve(-kFar, kFar, kKeys)))
      .Add<PanelSafeArea>("PanelSafeArea");
}

// Garage and convoy: the merge grid, the car tokens, the cars, the convoy and its steering.
ValueReader<Vantor::CarSystem::CarManager::CarTypes> CarType() {
  using C = Vantor::CarSystem::CarManager::CarTypes;
  return Read::Choice<C>({{"MachineGun", C::MachineGun}, {"MachineGun2", C::MachineGun2}, {"FlameThrower", C::FlameThrower},
                          {"Rocket", C::Rocket}, {"Plasma", C::Plasma}, {"empty", C::empty}});
}

FieldTable<MergeManager> MergeManagerFields() {
  return FieldTable<MergeManager>()
      .Add("gridCellTemplate", &MergeManager::gridCellTemplate, Read::TemplateName())
      .Add("cellObjectTemplates", &MergeManager::cellObjectTemplates, Read::ListOf(Read::TemplateName(), 64))
      .Add("gridCount", &MergeManager::gridCount, Read::Vector2(1, 100))
      .Add("cellSize", &MergeManager::cellSize, Read::Vector2(0.01f, 100))
      .Add("slipMultiplier", &MergeManager::slipMultiplier, Read::Number(0, 100))
      .Add("layerMask", &MergeManager::layerMask, Layers());
}

// The drop event names what it calls; a token's only binding is its own car's merge.
FieldTable<CellObject> CellObjectFields() {
  enum class DropCall { CarUpgrade };
  return FieldTable<CellObject>()
      .Add("cellSize", &CellObject::cellSize, Read::Vector2(1, 10))
      .Set<std::vector<DropCall>>("dropEvent", Read::ListOf(Read::Choice<DropCall>({{"Car.Upgrade", DropCall::CarUpgrade}}), 4),
                                  [](CellObject& token, const std::vector<DropCall>& calls) {
                                    for (DropCall call : calls)
                                      if (call == DropCall::CarUpgrade)
                                        token.dropEvent.AddListener([&token] {
                                          if (auto* car = token.Get<Vantor::CarSystem::Car>()) car->Upgrade();
                                        });
                                  });
}

template <class C>
FieldTable<C> CarFields() {
  using Vantor::CarSystem::Car;
  return FieldTable<C>()
      .Add("health", &Car::health, Read::Integer(1, 1000000))
      .Add("carType", &Car::carType, CarType())
      .Add("upgradeType", &Car::upgradeType, CarType())
      .Add("highlight", &Car::highlight, Read::ComponentAt<HitFlash>())
      .Add("level", &Car::level, Read::Integer(0, 1000000));
}

FieldTable<Vantor::HealthSystem::HealthBar> HealthBarFields() {
  using Vantor::HealthSystem::HealthBar;
  return FieldTable<HealthBar>()
      .Add("fillBar1", &HealthBar::fillBar1, Read::ComponentAt<UiImage>())
      .Add("fillBar2", &HealthBar::fillBar2, Read::ComponentAt<UiImage>());
}

FieldTable<Vantor::CarSystem::CarManager> CarManagerFields() {
  using Vantor::CarSystem::CarManager;
  static const FieldTable<CarManager::Positions> formation =
      FieldTable<CarManager::Positions>()
          .Add("name", &CarManager::Positions::name, Read::Text(kName))
          .Add("positions", &CarManager::Positions::positions, Read::ListOf(Position(), 64));
  return FieldTable<CarManager>()
      .Add("movementController", &CarManager::movementController, Read::ComponentAt<MovementController>())
      .Add("cellObjectTemplates", &CarManager::cellObjectTemplates, Read::ListOf(Read::TemplateName(), 16))
      .Add("positions", &CarManager::positions, Read::ListOf(Read::RecordOf(formation), 64))
      .Add("canAttack", &CarManager::canAttack, Read::Bool())
      .Add("keepStartPosition", &CarManager::keepStartPosition, Read::Bool());
}

// The game phases that start and stop the convoy, named with the calls they make:
// "onPlay": ["Run(true)", "LeftRight(true)"].
enum class MoverCall { RunOn, RunOff, SteerOn, SteerOff };
ValueReader<std::vector<MoverCall>> MoverCalls() {
  return Read::ListOf(Read::Choice<MoverCall>({{"Run(true)", MoverCall::RunOn},
                                               {"Run(false)", MoverCall::RunOff},
                                               {"LeftRight(true)", MoverCall::SteerOn},
                                               {"LeftRight(false)", MoverCall::SteerOff}}),
                      4);
}
void BindPhase(MovementController& mover, Event<>& phase, const std::vector<MoverCall>& calls) {
  mover.Own(phase.Subscribe([&mover, calls] {
    for (MoverCall call : calls) {
      if (call == MoverCall::RunOn || call == MoverCall::RunOff) mover.Run(call == MoverCall::RunOn);
      if (call == MoverCall::SteerOn || call == MoverCall::SteerOff) mover.LeftRight(call == MoverCall::SteerOn);
    }
  }));
}

FieldTable<MovementController> MovementControllerFields() {
  return FieldTable<MovementController>()
      .Set<std::vector<MoverCall>>("onPlay", MoverCalls(),
                                   [](MovementController& m, const std::vector<MoverCall>& calls) {
                                     BindPhase(m, GameManager::onPlay, calls);
                                   })
      .Set<std::vector<MoverCall>>("onEnd", MoverCalls(),
                                   [](MovementController& m, const std::vector<MoverCall>& calls) {
                                     BindPhase(m, GameManager::onEnd, calls);
                                   })
      .Add("run", &MovementController::run, Read::Bool())
      .Add("leftRight", &MovementController::leftRight, Read::Bool())
      .Add("limits", &MovementController::limits, Read::ListOf(Read::Vector2(-kFar, kFar), 64))
      .Add("forwardSpeed", &MovementController::_forwardSpeed, Read::Number(0, 1000))
      .Add("leftRightSpeed", &MovementController::_leftRigtSpeed, Read::Number(0, 1000))
      .Add("xOffset", &MovementController::xOffset, Read::Number(-kFar, kFar))
      .Add("zOffset", &MovementController::zOffset, Read::Number(-kFar, kFar))
      .Add("rotationSpeed", &MovementController::rotationSpeed, Read::Number(0, 1000))
      .Add("followSpeed", &MovementController::followSpeed, Read::Number(0, 1000));
}

void AddGarageAndConvoy(ComponentRegistry& r) {
  r.Add<MergeManager>("MergeManager", MergeManagerFields())
      .Add<GridCell>("GridCell")
      .Add<CellObject>("CellObject", CellObjectFields())
      .Add<Vantor::CarSystem::Car>("Car", CarFields<Vantor::CarSystem::Car>())
      .Add<Vantor::CarSystem::CarUpgrade>("CarUpgrade", CarFields<Vantor::CarSystem::CarUpgrade>())
      .Add<Vantor::HealthSystem::Health>("Health", FieldTable<Vantor::HealthSystem::Health>().Set<int32_t>(
                                                       "startingHealth", Read::Integer(0, 1000000),
                                                       [](Vantor::HealthSystem::Health& h, const int32_t& v) {
                                                         h.InitializeHealth(v);
                                                       }))
      .Add<Vantor::HealthSystem::HealthBar>("HealthBar", HealthBarFields())
      .Add<Vantor::CarSystem::CarManager>("CarManager", CarManagerFields())
      .Add<MovementController>("MovementController", MovementControllerFields())
      .Add<DeltaScript>("DeltaScript")
      .Add<SettingsScript>("SettingsScript");
}

// Coins and the level HUD: prices, rewards, the garage buttons and the tutorial.
// The interface they point at is built with the scene; references within one
// tree are child paths.
void AddCoinsAndHud(ComponentRegistry& r) {
  using Money = MoneyManager;
  r.Add<Money>("MoneyManager",
               FieldTable<Money>()
                   .Add("winMoney", &Money::winMoney, Read::Integer(0, 1000000))
                   .Add("loseMoney", &Money::loseMoney, Read::Integer(0, 1000000))
                   .Set<KeyCurve>("priceCurve", Read::Curve(-kFar, 1e9f, kKeys),
                                  [](Money& m, const KeyCurve& c) { m.addBtnSettings.priceCurve = c; })
                   .Add("moneyIcon", &Money::moneyIcon, Read::NodeAt())
                   .Add("gameMoneyText", &Money::gameMoneyText, Read::ComponentAt<TextLabel>())
                   .Add("btnMoneyText", &Money::btnMoneyText, Read::ComponentAt<TextLabel>())
                   .Add("grayBtnMoneyText", &Money::grayBtnMoneyText, Read::ComponentAt<TextLabel>()))
      .Add<UIManager>("UIManager", FieldTable<UIManager>()
                                       .Add("uiCameraCulling", &UIManager::uiCameraCulling, Layers())
                                       .Add("tutorialObject", &UIManager::tutorialObject, Read::EntityAt())
                                       .Add("tutorialAnimation", &UIManager::tutorialAnimation,
                                            Read::ComponentAt<LegacyAnimation>())
                                       .Add("dragTutorial", &UIManager::dragTutorial, Read::EntityAt()));
}

ComponentRegistry MakeGameRegistry() {
  ComponentRegistry r;
  // Engine behaviours.
  r.Add<MeshRenderer>("MeshRenderer", MeshRendererFields())
      .Add<Camera>("Camera", CameraFields())
      .Add<Collider>("Collider", ColliderFields())
      .Add<PhysicsBody>("PhysicsBody", PhysicsBodyFields())
      .Add<Emitter>("Emitter", EmitterFields())
      .Add<LineRenderer>("LineRenderer", LineRendererFields())
      .Add<HitFlash>("HitFlash", HitFlashFields())
      .Add<AnimationController>("AnimationController", AnimationControllerFields())
      .Add<LegacyAnimation>("LegacyAnimation", LegacyAnimationFields());
  // Interface pieces.
  r.Add<InterfaceRoot>("InterfaceRoot", InterfaceRootFields())
      .Add<InterfaceScaler>("InterfaceScaler", InterfaceScalerFields())
      .Add<UiRect>("UiRect", UiRectFields())
      .Add<UiImage>("UiImage", UiImageFields())
      .Add<TextLabel>("TextLabel", TextLabelFields())
      .Add<UiOutline>("UiOutline", EffectFields<UiOutline>())
      .Add<UiShadow>("UiShadow", EffectFields<UiShadow>())
      .Add<UiGroup>("UiGroup", UiGroupFields())
      .Add<UiTextInput>("UiTextInput", UiTextInputFields());
  // Game behaviours.
  r.Add<GameManager>("GameManager", FieldTable<GameManager>().Add("hapticTime", &GameManager::hapticTime, Seconds()))
      .Add<LevelSpawnManager>("LevelSpawnManager", LevelSpawnManagerFields())
      .Add<PanelTypeHolder>("PanelTypeHolder", PanelTypeHolderFields())
      .Add<GetCurrentLevel>("GetCurrentLevel", GetCurrentLevelFields())
      .Add<FadeScript>("FadeScript")
      .Add<LoadFillBar>("LoadFillBar", LoadFillBarFields())
      .Add<LoadBlackImage>("LoadBlackImage")
      .Add<DisableOnRelease>("DisableOnRelease")
      .Add<PanelManager>("PanelManager")
      .Add<ButtonClick>("ButtonClick", FieldTable<ButtonClick>()
                                           .Add("singleClick", &ButtonClick::singleClick, Read::Bool())
                                           .Add("callOnHold", &ButtonClick::callOnHold, Read::Bool())
                                           .Add("tr", &ButtonClick::tr, Read::NodeAt()))
      .Add<DevPanel>("DevPanel", FieldTable<DevPanel>().Add("ipf", &DevPanel::ipf, Read::ComponentAt<UiTextInput>()))
      .Add<ConnectionChecker>("ConnectionChecker", FieldTable<ConnectionChecker>().Add(
                                                       "showInSeconds", &ConnectionChecker::showInSeconds,
                                                       Read::Integer(0, 86400)));
  // Road, camera rig, effects, coin flight, scale pop and safe area.
  AddRoadCameraEffectsAndWidgets(r);

  AddGarageAndConvoy(r);
  AddCoinsAndHud(r);
  // Combat: weapons; stage director, enemies and boss; particles, damage stages,
  // obstacles and health packs; floating numbers and the praise banner.
  registry::AddWeapons(r);
  registry::AddStagesAndEnemies(r);
  registry::AddEffectsObstaclesAndPacks(r);
  registry::AddNumbersAndBanner(r);
  // Computed structure.
  r.AddRecipe<RowRecipe>("Row", RowFields(), &RowRecipe::Build);
  return r;
}

}  // namespace

const ComponentRegistry& ComponentRegistry::Game() {
  static const ComponentRegistry registry = MakeGameRegistry();
  return registry;
}
