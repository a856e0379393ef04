/*
 * Holds the one pointer to the backend in use, which starts at a built-in backend that does
 * nothing but tell the time.
 */
#include "platform/backend.h"

#include <chrono>

namespace platform {
namespace {

// No window and no events: drawing works, waiting returns at once.
struct NullBackend final : Backend {
  bool Open() override { return true; }
  void Close() override {}
  void Pump(bool) override {}
  void Delay(int) override {}
  uint32_t TicksMs() override {
    using namespace std::chrono;
    // Steady, so clock changes do not disturb it; the 32-bit count wraps after about 49.7 days.
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
};

struct BackendState {
  NullBackend null_backend;
  Backend* current = &null_backend;
};
BackendState g_backend;

}  // namespace

Backend& CurrentBackend() {
  return *g_backend.current;
}
void SetBackend(Backend* backend) {
  g_backend.current = backend ? backend : &g_backend.null_backend;
}

}  // namespace platform
