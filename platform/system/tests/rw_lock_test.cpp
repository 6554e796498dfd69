/*
 * Checks with real threads that a downgrade admits waiting readers but no other writer.
 */
#include "platform/system/rw_lock.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/system/tests/deadline.hpp"

namespace quarn::system {
namespace {

using Access = RwGuard::Access;

TEST(RwLock, ADowngradeLetsReadersIn) {
  const test::Deadline deadline("the reader is still kept out");
  RwLock lock;
  RwGuard guard(lock, Access::Write);
  std::thread reader([&] { RwGuard second(lock, Access::Read); });
  guard.downgrade();
  reader.join();
}

TEST(RwLock, ADowngradeLetsNoWriterIn) {
  RwLock lock;
  int last_writer = 0;
  // Declared last, so that its threads are joined before the lock and `last_writer` are destroyed.
  std::vector<std::jthread> threads;
  for (int id = 0; id < 6; ++id) {
    threads.emplace_back([&, id] {
      for (int round = 0; round < 2000; ++round) {
        RwGuard guard(lock, Access::Write);
        last_writer = id;
        guard.downgrade();
        // Invites another writer in between the downgrade and the check, where it would change
        // `last_writer`.
        std::this_thread::yield();
        ASSERT_EQ(last_writer, id);
      }
    });
  }
}

}  // namespace
}  // namespace quarn::system
