// The sound-call observer.
#include "audio/sound_log.h"

namespace nova {

namespace {
SoundCallObserver observer = nullptr;
}

void set_sound_call_observer(SoundCallObserver o) { observer = o; }

void report_sound_call(const SoundCall& call) {
  // Runs synchronously, before the caller acts; `call` is the caller's local, so an observer
  // copies what it keeps.
  if (observer) observer(call);
}

}  // namespace nova
