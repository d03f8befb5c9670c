// Time from process start to its first top-level window being mapped on the X server, for programs
// measured the same way in one run, alternating so that all meet the same machine. PROGRAM is held to
// the target; each OTHER is shown beside it for comparison.
//   startup_bench RUNS BASELINE PROGRAM [OTHER...]
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kGiveUp = std::chrono::seconds(20);

// Waits for a MapNotify among the root window's children; false on timeout.
bool WaitForMap(Display* display, Clock::time_point deadline) {
  while (Clock::now() < deadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect) return true;
    }
    pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
    poll(&descriptor, 1, 5);
  }
  return false;
}

double StartupMs(Display* display, const char* program) {
  XSync(display, True);  // forget what earlier runs left
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  const bool mapped = WaitForMap(display, start + kGiveUp);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  if (!mapped) {
    std::fprintf(stderr, "%s showed no window\n", program);
    std::exit(1);
  }
  return ms;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s RUNS BASELINE PROGRAM [OTHER...]\n", argv[0]);
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[1]));
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "no X display\n");
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

  const std::vector<const char*> programs(argv + 2, argv + argc);  // the baseline first
  std::vector<std::vector<double>> times(programs.size());
  for (const char* program : programs) StartupMs(display, program);  // warm the file cache for all
  for (int run = 0; run < runs; ++run)
    for (std::size_t i = 0; i < programs.size(); ++i) times[i].push_back(StartupMs(display, programs[i]));
  const double baseline = Median(times[0]);
  std::printf("start-up to window shown, median of %d runs:\n", runs);
  std::printf("  %-40s %8.1f ms\n", programs[0], baseline);
  for (std::size_t i = 1; i < programs.size(); ++i) {
    const double ms = Median(times[i]);
    std::printf("  %-40s %8.1f ms  ratio %.2fx%s\n", programs[i], ms, ms / baseline,
                i == 1 ? " (target: at most 1.30x)" : "");
  }
  XCloseDisplay(display);
  return 0;
}
