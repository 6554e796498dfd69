// For the tests whose faults show as threads that wait for ever.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

namespace quarn::system::test {

// Fails the test with the message if it still lives after some seconds. That ends the process, for
// nothing else frees the threads.
class Deadline {
 public:
  explicit Deadline(std::string message)
      : watcher_([met = met_.get_future(), message] {
          if (met.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return;
          ADD_FAILURE() << message;
          std::_Exit(EXIT_FAILURE);
        }) {}
  ~Deadline() { met_.set_value(); }

 private:
  std::promise<void> met_;
  std::jthread watcher_;
};

}  // namespace quarn::system::test
