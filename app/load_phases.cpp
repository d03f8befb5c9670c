#include "app/load_phases.h"

namespace flipstrip {

namespace {

using enum LoadPhase;

// A decode ended in the given phase.
LoadStep Ended(LoadPhase phase, LoadEvent event) {
  const bool decoded = event == LoadEvent::kDecoded;
  const bool failed = event == LoadEvent::kFailed;
  switch (phase) {
    case kOpening:
      return {.next = kIdle, .use = decoded ? LoadUse::kOpened : LoadUse::kNone, .showFailure = failed};
    case kOpeningChanged:
      if (decoded) return {.next = kIdle, .use = LoadUse::kOpened};
      return {.next = kReloading, .start = LoadStart::kReload, .showFailure = failed};
    case kReloading:
      return {.next = kIdle, .use = decoded ? LoadUse::kReloaded : LoadUse::kNone};
    case kReloadingChanged:
      return {.next = kReloading, .use = decoded ? LoadUse::kReloaded : LoadUse::kNone, .start = LoadStart::kReload};
    case kYielding:
      // Stopped as asked: whatever it decoded is dropped for the open.
      return {.next = kOpeningChanged, .start = LoadStart::kOpen};
    case kIdle:
      break;
  }
  return {.next = phase};
}

}  // namespace

LoadStep NextLoadStep(LoadPhase phase, LoadEvent event) {
  if (IsDecodeEnd(event)) return Ended(phase, event);
  switch (event) {
    case LoadEvent::kOpen:
      if (phase == kIdle) return {.next = kOpening, .start = LoadStart::kOpen};
      if (phase == kReloading || phase == kReloadingChanged) return {.next = kYielding, .cancelDecode = true};
      break;
    case LoadEvent::kFileChanged:
      if (phase == kIdle) return {.next = kReloading, .start = LoadStart::kReload};
      if (phase == kOpening) return {.next = kOpeningChanged};
      if (phase == kReloading) return {.next = kReloadingChanged};
      break;
    case LoadEvent::kCancel:
      if (phase == kOpening || phase == kOpeningChanged) return {.next = phase, .cancelDecode = true};
      // The reload already stops; with the open dropped, the change it was for is loaded after all.
      if (phase == kYielding) return {.next = kReloadingChanged};
      break;
    default:
      break;
  }
  return {.next = phase};
}

}  // namespace flipstrip
