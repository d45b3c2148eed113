#include "platform/audio/Sound.h"

#include "platform/audio/Mixer.h"
#include "platform/core/Time.h"

void Sound::Play(Effect effect) {
  Mixer* mixer = Mixer::current();
  // Without a device nothing would sound; the bookkeeping is not worth keeping.
  if (mixer == nullptr || !mixer->opened()) return;
  mixer->Play(effect, Time::unscaledTime());
}
