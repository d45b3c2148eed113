#include "content/ComponentRegistry.h"
#include "content/RegistryParts.h"
#include "framework/ConnectionChecker.h"
#include "framework/DevPanel.h"
#include "framework/DisableOnRelease.h"
#include "framework/FadeScript.h"
#include "framework/LoadBlackImage.h"
#include "framework/LoadFillBar.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiTextInput.h"

namespace registry {

using namespace StandardAssets;

// The fade overlay, the loading bar and image, the release-only switch, the
// developer panel and the connection check: one line per behaviour, with the
// fields a template may set.
void AddFramework(ComponentRegistry& r) {
  r.Add<FadeScript>("FadeScript")
      .Add<LoadFillBar>("LoadFillBar",
                        FieldTable<LoadFillBar>().Add("fillImage", &LoadFillBar::fillImage, Read::ComponentAt<UiImage>()))
      .Add<LoadBlackImage>("LoadBlackImage")
      .Add<DisableOnRelease>("DisableOnRelease")
      .Add<DevPanel>("DevPanel", FieldTable<DevPanel>().Add("ipf", &DevPanel::ipf, Read::ComponentAt<UiTextInput>()))
      .Add<ConnectionChecker>("ConnectionChecker",
                              FieldTable<ConnectionChecker>().Add("showInSeconds", &ConnectionChecker::showInSeconds,
                                                                  Read::Integer(0, 86400)));
}

}  // namespace registry
