/*
 * Registers the camera, billboard and effect behaviours with the keys a template may set on them.
 * Most keys only store a bounded value, but two keys of the camera rig install behaviour: "onPlay"
 * subscribes to the game's start event and "frameConvoy" gives the rig a function that measures
 * the convoy. That function reads the shared CarManager::scr whenever it is called, so its answer
 * follows the convoy's present state.
 */
#include <algorithm>

#include "content/ComponentRegistry.h"
#include "content/RegistryParts.h"
#include "convoy/CarManager.h"
#include "gameflow/GameManager.h"
#include "platform/camera/Camera.h"
#include "platform/ui/UiImage.h"
#include "presentation/CameraController.h"
#include "presentation/CameraShake.h"
#include "presentation/DisappearAfter.h"
#include "presentation/FOVScaler.h"
#include "presentation/LookAtCamera.h"
#include "presentation/PopUpScript.h"
#include "presentation/ScreenFlash.h"
#include "presentation/Stickman.h"
#include "presentation/UICamera.h"
#include "presentation/WarningScript.h"

namespace registry {

namespace {

// The phase a behaviour moves in: the camera rig's and the billboards' names.
ValueReader<CameraController::UpdateMethod> Phase() {
  using Method = CameraController::UpdateMethod;
  // Returns the reader for both the rig's "updateMethod" and the billboards' "updateType", which
  // share the rig's enum; a phase added here becomes a choice for both.
  return Read::Choice<Method>({{"EveryFrame", Method::EveryFrame},
                               {"EveryPhysicsStep", Method::EveryPhysicsStep},
                               {"LateInFrame", Method::LateInFrame}});
}

// The convoy's last row, as an offset along the road from its anchor: the
// rearmost slot of the cars that drive (0 without a convoy).
float ConvoyReachBehind() {
  // Fetched anew at each call and not kept, so a convoy that appears or goes away between calls is
  // handled by the null test below.
  const Vantor::CarSystem::CarManager* convoy = Vantor::CarSystem::CarManager::scr.get();
  if (convoy == nullptr) return 0.0f;
  // The two lists may differ in length, and only slots that have a car count. With 3 cars and 5
  // slots n is 3, so the two empty slots at the back do not lengthen the convoy; the smaller size
  // also keeps the index inside the position list.
  const size_t n = std::min(convoy->carList.size(), convoy->carPositionList.size());
  // Starting at 0 means the result is never positive. Slots at z 0, -4 and -8 give -8, slots at 2
  // and 3 give 0, and so does an empty list.
  float rear = 0.0f;
  for (size_t i = 0; i < n; ++i) rear = std::min(rear, convoy->carPositionList[i].z);
  return rear;
}

FieldTable<CameraController> CameraControllerFields() {
  using View = CameraController::CameraViewTypes;
  using Values = CameraController::CameraValues;
  // Shared by "cameraViewType", "startView" and "onPlay", so that the three keys accept the same
  // view names.
  auto views = [] { return Read::Choice<View>({{"StartCamera", View::StartCamera}, {"UpdateCamera", View::UpdateCamera}}); };
  auto bounds = [] { return Read::Vector2(-kFar, kFar); };
  // Each axis limit is a switch plus a pair of bounds, read separately: the pair can be given
  // while its switch is off. The same holds for "changeCulling" with "cullingMask", and for
  // "frame" with its points. "frameScreen" is restricted to 0 to 1, unlike the two other frame
  // points, which may reach kFar either way. The table is static so that it outlasts this call.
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
                                                     .Add("cullingMask", &Values::cullingMask, Layers())
                                                     .Add("frame", &Values::frame, Read::Bool())
                                                     .Add("frameNear", &Values::frameNear, bounds())
                                                     .Add("frameFar", &Values::frameFar, bounds())
                                                     .Add("frameScreen", &Values::frameScreen, Read::Vector2(0, 1));
  return FieldTable<CameraController>()
      .Add("cameraValues", &CameraController::cameraValues, Read::ListOf(Read::RecordOf(cameraValues), 16))
      .Add("updateMethod", &CameraController::updateMethod, Phase())
      .Add("startView", &CameraController::startView, views())
      // The view the run's start switches to ("onPlay": "UpdateCamera").
      .Set<View>("onPlay", views(),
                 [](CameraController& rig, const View& view) {
                   // Reading the key changes no view; that happens when onPlay fires. The event is
                   // static while the handler refers to one particular rig, so the subscription
                   // must not outlive that rig, which is why it is handed to rig.Own. The view is
                   // captured by value because the reference parameter is only good during this
                   // call.
                   rig.Own(GameManager::onPlay.Subscribe([&rig, view] { rig.ChangeCamera(view); }));
                 })
      // A framed view also shows the convoy's last row ("frameConvoy": true).
      .Set<bool>("frameConvoy", Read::Bool(),
                 [](CameraController& rig, const bool& on) {
                   // Stores the function, not its result, so the reach is measured when the rig
                   // asks for it and not while the template loads, when the convoy may not exist
                   // yet. A value of false leaves reachBehind as it was.
                   if (on) rig.reachBehind = ConvoyReachBehind;
                 })
      .Add("target", &CameraController::target, Read::NodeAt())
      .Add("cam", &CameraController::cam, Read::ComponentAt<Camera>());
}

FieldTable<DisappearAfter> DisappearAfterFields() {
  // Both times use the shared Seconds reader, so each may be anything from 0 to 3600. "shrinkTime"
  // can be set whether or not "shrink" is on.
  return FieldTable<DisappearAfter>()
      .Add("runWhenEnabled", &DisappearAfter::runWhenEnabled, Read::Bool())
      .Add("delay", &DisappearAfter::delay, Seconds())
      .Add("hasRagdoll", &DisappearAfter::hasRagdoll, Read::Bool())
      .Add("shrink", &DisappearAfter::shrink, Read::Bool())
      .Add("shrinkTime", &DisappearAfter::shrinkTime, Seconds())
      .Add("pivot", &DisappearAfter::pivot, Read::NodeAt());
}

// Angles and their limits are degrees in the 0..360 form; limits a little
// outside it are allowed so that a bound can sit beyond either end.
FieldTable<LookAtCamera> LookAtCameraFields() {
  // The limits reach one full turn past each end of 0..360, so values such as -30 or 370 are
  // within range. Both limits use the same range on all three axes and are not compared with each
  // other here.
  return FieldTable<LookAtCamera>()
      .Add("updateType", &LookAtCamera::updateType, Phase())
      .Add("x", &LookAtCamera::x, Read::Bool())
      .Add("y", &LookAtCamera::y, Read::Bool())
      .Add("z", &LookAtCamera::z, Read::Bool())
      .Add("limit", &LookAtCamera::limit, Read::Bool())
      .Add("limitMin", &LookAtCamera::limitMin, Read::Vector3(-360, 720))
      .Add("limitMax", &LookAtCamera::limitMax, Read::Vector3(-360, 720))
      .Add("smooth", &LookAtCamera::smooth, Read::Bool())
      .Add("speed", &LookAtCamera::speed, Read::Number(0, 1000));
}

FieldTable<CameraShake> CameraShakeFields() {
  // All three numbers accept 0, so a template can set a shake without length or strength; negative
  // values are out of range.
  return FieldTable<CameraShake>()
      .Add("target", &CameraShake::target, Read::NodeAt())
      .Add("durationSeconds", &CameraShake::durationSeconds, Read::Number(0, 10))
      .Add("amplitude", &CameraShake::amplitude, Read::Number(0, 100))
      .Add("frequency", &CameraShake::frequency, Read::Number(0, 200));
}

FieldTable<ScreenFlash> ScreenFlashFields() {
  // The peak alpha is held to 0 to 1, and a fade may take from 0 to 10 seconds. The image is a
  // reference to a UiImage component, not a sprite name.
  return FieldTable<ScreenFlash>()
      .Add("image", &ScreenFlash::image, Read::ComponentAt<UiImage>())
      .Add("fadeSeconds", &ScreenFlash::fadeSeconds, Read::Number(0, 10))
      .Add("peakAlpha", &ScreenFlash::peakAlpha, Read::Number(0, 1));
}

FieldTable<Stickman> StickmanFields() {
  using Type = Stickman::Type;
  // A further figure type needs a pair in this list before templates can name it.
  return FieldTable<Stickman>().Add(
      "type", &Stickman::type,
      Read::Choice<Type>({{"driver", Type::driver}, {"driverAtv", Type::driverAtv}, {"gangster", Type::gangster}}));
}

}  // namespace

// The camera rig, the interface camera, the field-of-view fit, the billboards,
// the pop, warning and disappear effects and the stick-figure poses: one line
// per behaviour, with the fields a
// template may set.
void AddCameraAndEffects(ComponentRegistry& r) {
  // The default field of view is kept between 1 and 179 degrees, because a perspective view breaks
  // down at 0 and at 180. The horizontal maximum may also be 0. Short tables are built in place,
  // while the longer ones come from the helpers above.
  r.Add<CameraController>("CameraController", CameraControllerFields())
      .Add<UICamera>("UICamera", FieldTable<UICamera>()
                                     .Add("cam", &UICamera::cam, Read::ComponentAt<Camera>())
                                     .Add("refCamera", &UICamera::refCamera, Read::ComponentAt<Camera>()))
      .Add<FOVScaler>("FOVScaler", FieldTable<FOVScaler>()
                                       .Add("isVirtualCamera", &FOVScaler::isVirtualCamera, Read::Bool())
                                       .Add("updateInEditor", &FOVScaler::updateInEditor, Read::Bool())
                                       .Add("defaultFOV", &FOVScaler::defaultFOV, Read::Number(1, 179))
                                       .Add("maxHorizontalFOV", &FOVScaler::maxHorizontalFOV, Read::Number(0, 179)))
      .Add<PopUpScript>("PopUpScript", FieldTable<PopUpScript>()
                                           .Add("scalingSpeed", &PopUpScript::scalingSpeed, Read::Number(0, 1000))
                                           .Add("maxScaleFactor", &PopUpScript::maxScaleFactor, Read::Number(0, 100)))
      .Add<WarningScript>("WarningScript", FieldTable<WarningScript>().Add("image", &WarningScript::image, Read::EntityAt()))
      .Add<DisappearAfter>("DisappearAfter", DisappearAfterFields())
      .Add<LookAtCamera>("LookAtCamera", LookAtCameraFields())
      .Add<Stickman>("Stickman", StickmanFields())
      .Add<CameraShake>("CameraShake", CameraShakeFields())
      .Add<ScreenFlash>("ScreenFlash", ScreenFlashFields());
}

}  // namespace registry
