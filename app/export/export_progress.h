#pragma once

#include <cstddef>
#include <exception>
#include <functional>

namespace flipstrip {

// Told after each frame is written, with the frames done so far out of all; returning false asks
// the writer to stop, which it does by throwing ExportCancelled.
using ExportProgress = std::function<bool(std::size_t done, std::size_t total)>;

// A write stopped because its progress callback asked it to. Not a failure to show anyone.
class ExportCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "export cancelled"; }
};

// Hands a writer's progress to the caller (progress may be empty), and turns a request to stop
// into ExportCancelled.
inline void ReportFramesWritten(const ExportProgress& progress, std::size_t done, std::size_t total) {
  if (progress && !progress(done, total)) throw ExportCancelled();
}

}  // namespace flipstrip
