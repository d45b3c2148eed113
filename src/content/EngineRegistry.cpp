/*
 * Tells the component registry how the engine's own behaviours are set from data files: which
 * field names exist, what values each accepts and where the value goes. A field added with Add is
 * written straight into a member, while one added with Set is read into a temporary and given to a
 * lambda, which calls a setter or converts the value. Nested records have tables of their own,
 * kept as statics and wrapped in RecordOf. Where the file's form differs from the component's,
 * small structs hold the file's form first, and ToClip turns the clip form into the player's.
 */
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "content/ComponentRegistry.h"
#include "content/RegistryParts.h"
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

namespace registry {

namespace {

// Most fields are plain members. The rotation is the exception, since the component keeps a
// quaternion and the file gives three Euler angles, so it goes through Set and Quat::Euler.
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
  // The lower bounds keep out values a projection cannot use. A field of view stays under 180
  // degrees, where the tangent of its half angle has no finite value, and the near plane and
  // orthographic size stay above 0, which would mean a division by zero.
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
  // The table is a static so that the reference returned below stays valid for every caller.
  // ColliderFields wraps it in RecordOf, and the finished Box reaches the collider through SetBox.
  static const FieldTable<Collider::Box> t =
      FieldTable<Collider::Box>().Add("center", &Collider::Box::center, Position()).Add("size", &Collider::Box::size, Size());
  return t;
}
const FieldTable<Collider::Sphere>& SphereFields() {
  // Kept as a static for the same reason as the box table. The radius may be 0 but not negative.
  static const FieldTable<Collider::Sphere> t = FieldTable<Collider::Sphere>()
                                                    .Add("center", &Collider::Sphere::center, Position())
                                                    .Add("radius", &Collider::Sphere::radius, Read::Number(0, kFar));
  return t;
}
const FieldTable<Collider::Capsule>& CapsuleFields() {
  using A = Collider::Axis;
  // The axis is written as a letter, "X", "Y" or "Z", and is passed to SetCapsule with the other
  // three values.
  static const FieldTable<Collider::Capsule> t =
      FieldTable<Collider::Capsule>()
          .Add("center", &Collider::Capsule::center, Position())
          .Add("radius", &Collider::Capsule::radius, Read::Number(0, kFar))
          .Add("height", &Collider::Capsule::height, Read::Number(0, kFar))
          .Add("axis", &Collider::Capsule::axis, Read::Choice<A>({{"X", A::X}, {"Y", A::Y}, {"Z", A::Z}}));
  return t;
}

FieldTable<Collider> ColliderFields() {
  // Shapes go through setters, not members: each is read whole into a temporary, then its parts
  // are passed in one call, so the collider is not given a centre without its size or radius.
  return FieldTable<Collider>()
      .Set<Collider::Box>("box", Read::RecordOf(BoxFields()),
                          [](Collider& c, const Collider::Box& b) { c.SetBox(b.center, b.size); })
      .Set<Collider::Sphere>("sphere", Read::RecordOf(SphereFields()),
                             [](Collider& c, const Collider::Sphere& s) { c.SetSphere(s.center, s.radius); })
      .Set<Collider::Capsule>("capsule", Read::RecordOf(CapsuleFields()), [](Collider& c, const Collider::Capsule& s) {
        // Arguments are matched by position, and radius and height are both plain numbers, so
        // swapping them would still compile.
        c.SetCapsule(s.center, s.radius, s.height, s.axis);
      })
      .Set<bool>("isTrigger", Read::Bool(), [](Collider& c, const bool& t) { c.SetTrigger(t); });
}

FieldTable<PhysicsBody> PhysicsBodyFields() {
  // All three values go through setters, so the body learns of each change. Mass starts at 0.001,
  // which keeps a zero mass, and any division by it, out of the files.
  return FieldTable<PhysicsBody>()
      .Set<float>("mass", Read::Number(0.001f, 1e6f), [](PhysicsBody& b, const float& m) { b.SetMass(m); })
      .Set<bool>("isKinematic", Read::Bool(), [](PhysicsBody& b, const bool& k) { b.SetKinematic(k); })
      .Set<bool>("useGravity", Read::Bool(), [](PhysicsBody& b, const bool& g) { b.SetUseGravity(g); });
}

const FieldTable<Emitter::Burst>& BurstFields() {
  // One burst is a moment and a number of particles. EmitterFields reads a list of these, with
  // kKeys as its limit, the same one its curves and colour keys use.
  static const FieldTable<Emitter::Burst> t = FieldTable<Emitter::Burst>()
                                                  .Add("timeSeconds", &Emitter::Burst::timeSeconds, Seconds())
                                                  .Add("count", &Emitter::Burst::count, Read::Integer(0, 10000));
  return t;
}
const FieldTable<Emitter::ColourKey>& ColourKeyFields() {
  // time runs from 0 to 1, so a key halfway through is written 0.5, whatever the lifetime in
  // seconds.
  static const FieldTable<Emitter::ColourKey> t = FieldTable<Emitter::ColourKey>()
                                                      .Add("time", &Emitter::ColourKey::time, Read::Number(0, 1))
                                                      .Add("colour", &Emitter::ColourKey::colour, Read::Colour());
  return t;
}

FieldTable<Emitter> EmitterFields() {
  using S = Emitter::Shape;
  // The seed is unsigned in the emitter but is read as an int32_t from 0 to INT32_MAX, so the cast
  // keeps the value unchanged. A file can therefore write 2147483647 but not 2147483648. The
  // duration starts at 0.001, so it cannot be zero.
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
  // Points arrive as one list and are handed over in a single SetPoints call, while width and
  // colour are written directly to their members.
  return FieldTable<LineRenderer>()
      .Add("width", &LineRenderer::width, Read::Number(0, kFar))
      .Add("colour", &LineRenderer::colour, Read::Colour())
      .Set<std::vector<Vec3>>("points", Read::ListOf(Position(), 1000),
                              [](LineRenderer& l, const std::vector<Vec3>& p) { l.SetPoints(p); })
      .Set<bool>("shown", Read::Bool(), [](LineRenderer& l, const bool& shown) { l.SetShown(shown); });
}

FieldTable<HitFlash> HitFlashFields() {
  // Every value here is a plain member, so no setter is involved. An intensity above 1 is
  // accepted, up to 10.
  return FieldTable<HitFlash>()
      .Add("colour", &HitFlash::colour, Read::Colour())
      .Add("fadeOutSeconds", &HitFlash::fadeOutSeconds, Seconds())
      .Add("intensity", &HitFlash::intensity, Read::Number(0, 10));
}

// The base layer's blend as a file writes it: the parameter and its points.
struct BlendData {
  // SetBlend takes the name and the points in one call, so both are gathered in this struct before
  // the controller sees either.
  std::string parameter;
  // These use the controller's own point type, so the list is passed on without conversion.
  std::vector<AnimationController::BlendPoint> points;
};

// Lists for the controller are read whole and then added one entry at a time, in the order the
// file gives them. Layers, poses and blend points refer to one another by name, as plain text, so
// the readers here do not bind them to the tree.
FieldTable<AnimationController> AnimationControllerFields() {
  using Layer = AnimationController::Layer;
  using Parameter = AnimationController::Parameter;
  using Joint = AnimationController::Joint;
  using Pose = AnimationController::Pose;
  using Point = AnimationController::BlendPoint;
  // A Layer is only a carrier here: its three members are taken apart again for AddLayer.
  static const FieldTable<Layer> layer = FieldTable<Layer>()
                                             .Add("name", &Layer::name, Read::Text(kName))
                                             .Add("weight", &Layer::weight, Read::Number(0, 1))
                                             .Add("pose", &Layer::pose, Read::Text(kName));
  static const FieldTable<Parameter> parameter = FieldTable<Parameter>()
                                                     .Add("name", &Parameter::name, Read::Text(kName))
                                                     .Add("value", &Parameter::value, Read::Number(-kFar, kFar));
  // The file calls this field "rotation" although the member is eulerAngles. It stays as three
  // angles here, unlike a mesh's localRotation, which is turned into a quaternion.
  static const FieldTable<Joint> joint = FieldTable<Joint>()
                                             .Add("path", &Joint::path, Read::Text(500))
                                             .Add("rotation", &Joint::eulerAngles, Read::Vector3(-3600, 3600));
  // This static must come after joint, because RecordOf(joint) uses that table while this one is
  // being built.
  static const FieldTable<Pose> pose = FieldTable<Pose>()
                                           .Add("name", &Pose::name, Read::Text(kName))
                                           .Add("joints", &Pose::joints, Read::ListOf(Read::RecordOf(joint), 64));
  static const FieldTable<Point> point = FieldTable<Point>()
                                             .Add("threshold", &Point::threshold, Read::Number(-kFar, kFar))
                                             .Add("pose", &Point::pose, Read::Text(kName));
  // Like pose and joint, this table is built from the one above it, so point has to be declared
  // first.
  static const FieldTable<BlendData> blend =
      FieldTable<BlendData>()
          .Add("parameter", &BlendData::parameter, Read::Text(kName))
          .Add("points", &BlendData::points, Read::ListOf(Read::RecordOf(point), 16));
  // These four fields go through Set because the controller is filled by method calls, not by
  // writing its members.
  return FieldTable<AnimationController>()
      .Set<std::vector<Layer>>("layers", Read::ListOf(Read::RecordOf(layer), 16),
                               [](AnimationController& a, const std::vector<Layer>& layers) {
                                 for (const Layer& l : layers) a.AddLayer(l.name, l.weight, l.pose);
                               })
      .Set<std::vector<Parameter>>("parameters", Read::ListOf(Read::RecordOf(parameter), kKeys),
                                   [](AnimationController& a, const std::vector<Parameter>& parameters) {
                                     // Each parameter is added as a float together with its
                                     // starting value, so the file needs no field for its type.
                                     for (const Parameter& p : parameters) a.AddFloat(p.name, p.value);
                                   })
      .Set<std::vector<Pose>>("poses", Read::ListOf(Read::RecordOf(pose), 32),
                              [](AnimationController& a, const std::vector<Pose>& poses) {
                                // A pose is passed on whole, joints included, since the file's
                                // record is the controller's own Pose type.
                                for (const Pose& p : poses) a.AddPose(p);
                              })
      .Set<BlendData>("blend", Read::RecordOf(blend),
                      [](AnimationController& a, const BlendData& b) { a.SetBlend(b.parameter, b.points); });
}

// A clip track as a file writes it: one curve per component, [x, y, z], each optional.
struct TrackData {
  std::string path;
  // The place in the list decides the axis: entry 0 is x, 1 is y and 2 is z. A vector is used so
  // that a file may write fewer than three.
  std::vector<KeyCurve> position;
  std::vector<KeyCurve> eulerAngles;
  std::vector<KeyCurve> scale;
};
struct ClipData {
  std::string name;
  // A clip that does not mention wrap plays as Once, because the record starts from this value.
  LegacyAnimation::WrapMode wrap = LegacyAnimation::WrapMode::Once;
  // Likewise the length a clip has when the file gives none. It is not worked out from the curves.
  float lengthSeconds = 0.0f;
  std::vector<TrackData> tracks;
};

// A clip as the file writes it, as the player keeps it: the curves a track does
// not write stay empty, and those components are left as they are.
LegacyAnimation::Clip ToClip(const ClipData& data) {
  // The values are matched by position: name, wrap, length, then an empty list of tracks that the
  // loop below fills.
  LegacyAnimation::Clip clip{data.name, data.wrap, data.lengthSeconds, {}};
  for (const TrackData& t : data.tracks) {
    // A new track for each entry, so curves from the one before cannot carry over.
    LegacyAnimation::Track track;
    track.path = t.path;
    // Each size check keeps the index inside a list that may be shorter than three. A position
    // list with one curve sets x at i = 0; at i = 1 and 2 the check fails, so y and z stay empty.
    for (size_t i = 0; i < 3; ++i) {
      if (i < t.position.size()) track.position[i] = t.position[i];
      if (i < t.eulerAngles.size()) track.eulerAngles[i] = t.eulerAngles[i];
      if (i < t.scale.size()) track.scale[i] = t.scale[i];
    }
    // The track is moved, not copied, which is fine because it is not used again in this turn of
    // the loop.
    clip.tracks.push_back(std::move(track));
  }
  return clip;
}

// Clips are read into ClipData and converted by ToClip, because the player's own track has fixed
// places for three curves while a file may write fewer.
FieldTable<LegacyAnimation> LegacyAnimationFields() {
  using W = LegacyAnimation::WrapMode;
  // Makes the same reader for position, angles and scale. The limit of 3 matches the three axes
  // ToClip copies, so raising it alone would let a file write curves that are then dropped.
  auto curves = [] { return Read::ListOf(Read::Curve(-kFar, kFar, kKeys), 3); };
  static const FieldTable<TrackData> track = FieldTable<TrackData>()
                                                 .Add("path", &TrackData::path, Read::Text(500))
                                                 .Add("position", &TrackData::position, curves())
                                                 .Add("eulerAngles", &TrackData::eulerAngles, curves())
                                                 .Add("scale", &TrackData::scale, curves());
  // Uses the track table above, which must therefore be built first. The wrap names are the words
  // a file writes, such as "PingPong".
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
                                    // Clips are added in file order, each converted just before it
                                    // is handed over.
                                    for (const ClipData& c : clips) a.AddClip(ToClip(c));
                                  });
}

}  // namespace

// Drawing, cameras, physics, particles, lines, hit flashes and animation: one
// line per behaviour, with the fields a template may set.
void AddEngineBehaviours(ComponentRegistry& r) {
  // The quoted names are the ones files use for these behaviours, so they must stay in step with
  // the data. Each table is built by its function during this call and passed on, while the nested
  // tables stay behind as statics.
  r.Add<MeshRenderer>("MeshRenderer", MeshRendererFields())
      .Add<Camera>("Camera", CameraFields())
      .Add<Collider>("Collider", ColliderFields())
      .Add<PhysicsBody>("PhysicsBody", PhysicsBodyFields())
      .Add<Emitter>("Emitter", EmitterFields())
      .Add<LineRenderer>("LineRenderer", LineRendererFields())
      .Add<HitFlash>("HitFlash", HitFlashFields())
      .Add<AnimationController>("AnimationController", AnimationControllerFields())
      .Add<LegacyAnimation>("LegacyAnimation", LegacyAnimationFields());
}

}  // namespace registry
