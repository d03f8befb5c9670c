#pragma once

namespace flipstrip {

// Where the loading of strips stands. Every load is one decode on the worker; the phase says what
// the running decode is for and what follows it.
enum class LoadPhase {
  kIdle,              // no decode runs
  kOpening,           // a file the user chose decodes
  kOpeningChanged,    // the same, and the watched file changed meanwhile: reloaded unless the open succeeds
  kReloading,         // the watched file decodes again after a change on disk
  kReloadingChanged,  // the same, and it changed again meanwhile: reloaded once more when this ends
  kYielding,          // a reload stops so that an open can start; the change is reloaded unless the open succeeds
};

// What happens to the loading of strips.
enum class LoadEvent {
  kOpen,         // the user opens a file: the dialog, a drop, the command line
  kFileChanged,  // the watched file changed on disk and has settled
  kCancel,       // the user cancels the open
  kDecoded,      // the running decode ended with a whole picture
  kStopped,      // the running decode ended cancelled
  kFailed,       // the running decode ended, the file being no picture we read
};

// What a decode that ended gives the window.
enum class LoadUse {
  kNone,      // nothing: the window stays as it is
  kOpened,    // the picture is the strip the user opened: playback stops
  kReloaded,  // the picture is the opened strip again, changed on disk: playback goes on
};

// What the loader starts.
enum class LoadStart {
  kNone,
  kOpen,    // decoding the file the user opened last
  kReload,  // decoding the watched file
};

// One transition, its effects in the order the loader carries them out.
struct LoadStep {
  LoadPhase next = LoadPhase::kIdle;
  bool cancelDecode = false;            // asks the running decode to stop; it ends kStopped
  LoadUse use = LoadUse::kNone;         // what the decode that ended gives
  LoadStart start = LoadStart::kNone;   // then the decode that starts
  bool showFailure = false;             // last, why the open failed: the box runs an event loop of its own

  friend bool operator==(const LoadStep&, const LoadStep&) = default;
};

// The loader's transitions, all of them:
//
//   phase             kOpen          kFileChanged      kCancel              decode ended
//   kIdle             start open     start reload      -                    -
//                     kOpening       kReloading
//   kOpening          -              kOpeningChanged   stop the decode      kDecoded: opened; else a failure
//                                                                           is shown; kIdle
//   kOpeningChanged   -              -                 stop the decode      kDecoded: opened, kIdle; else
//                                                                           reload, kReloading (and a failure
//                                                                           is shown)
//   kReloading        stop, yield    kReloadingChanged -                    kDecoded: reloaded; kIdle
//                     kYielding
//   kReloadingChanged stop, yield    -                 -                    kDecoded: reloaded; reload
//                     kYielding                                             kReloading
//   kYielding         -              -                 reload after all     start open, kOpeningChanged
//                                                      kReloadingChanged
//
// An open succeeds by moving the watch to its file, so a change of the old file is no longer
// wanted; one that fails or is cancelled leaves the watch where it was, and the change is loaded.
// A reload that fails, as when the file is caught half written, says nothing: the next change
// tries again. "-" leaves the phase as it is and does nothing.
LoadStep NextLoadStep(LoadPhase phase, LoadEvent event);

// An open runs or waits to start: no other open is taken meanwhile.
constexpr bool IsOpening(LoadPhase phase) {
  return phase == LoadPhase::kOpening || phase == LoadPhase::kOpeningChanged || phase == LoadPhase::kYielding;
}

// The running decode ended, one way or another.
constexpr bool IsDecodeEnd(LoadEvent event) {
  return event == LoadEvent::kDecoded || event == LoadEvent::kStopped || event == LoadEvent::kFailed;
}

// A decode runs.
constexpr bool IsBusy(LoadPhase phase) { return phase != LoadPhase::kIdle; }

}  // namespace flipstrip
