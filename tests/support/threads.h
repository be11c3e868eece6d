// Helpers for tests that involve other threads. None of them measures time.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

namespace quorel::test {

// Waits for `condition`. The limit is only there so that a failing test ends.
template <class Condition>
bool Eventually(Condition condition) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Calls step(0), step(1), ... on another thread for as long as it lives. The first call is over
// before the constructor returns.
class Repeatedly {
 public:
  template <class Step>
  explicit Repeatedly(Step step)
      : thread([this, step](const std::stop_token& stop) mutable {
          for (; !stop.stop_requested(); ++calls) {
            step(calls.load());
            std::this_thread::sleep_for(std::chrono::microseconds(50));  // Locks are not fair.
          }
        }) {
    Eventually([this] { return calls > 0; });
  }

  unsigned Calls() const { return calls; }

 private:
  std::atomic<unsigned> calls = 0;
  std::jthread thread;
};

}  // namespace quorel::test
