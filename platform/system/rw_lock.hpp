// A reader-writer lock whose writer can become a reader without letting go.
#pragma once

#include <pthread.h>

namespace quarn::system {

// Waiting writers go before new readers, so a reader must not take the lock a second time.
// A holder that fails leaves no mark on it.
class RwLock {
 public:
  RwLock() = default;
  RwLock(const RwLock&) = delete;
  RwLock& operator=(const RwLock&) = delete;

 private:
  friend class RwGuard;

  pthread_mutex_t mutex_ = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t changed_ = PTHREAD_COND_INITIALIZER;
  int readers_ = 0;
  int waiting_writers_ = 0;
  bool writing_ = false;
};

// Holds an `RwLock` for as long as it lives.
class RwGuard {
 public:
  enum class Access { Read, Write };

  // Waits until the access can be had.
  RwGuard(RwLock& lock, Access access);
  RwGuard(const RwGuard&) = delete;
  RwGuard& operator=(const RwGuard&) = delete;
  ~RwGuard();

  // Turns write access into read access; no other writer comes in between.
  void downgrade();

 private:
  RwLock& lock_;
  Access access_;
};

}  // namespace quarn::system
