/*
 * One mutex guards the counts and is held only while they are read or changed, not for the life of
 * a guard. Readers and writers wait on the same condition, so it is broadcast and each waiter
 * tests its own terms again.
 */
#include "platform/system/rw_lock.hpp"

namespace quarn::system {

RwGuard::RwGuard(RwLock& lock, Access access) : lock_(lock), access_(access) {
  const auto wait = [&] { pthread_cond_wait(&lock_.changed_, &lock_.mutex_); };
  pthread_mutex_lock(&lock_.mutex_);
  if (access_ == Access::Read) {
    while (lock_.writing_ || lock_.waiting_writers_ > 0) wait();
    ++lock_.readers_;
  } else {
    // Counted before waiting, which holds back new readers from here on.
    ++lock_.waiting_writers_;
    while (lock_.writing_ || lock_.readers_ > 0) wait();
    --lock_.waiting_writers_;
    lock_.writing_ = true;
  }
  pthread_mutex_unlock(&lock_.mutex_);
}

RwGuard::~RwGuard() {
  pthread_mutex_lock(&lock_.mutex_);
  if (access_ == Access::Read) {
    --lock_.readers_;
  } else {
    lock_.writing_ = false;
  }
  if (lock_.readers_ == 0) pthread_cond_broadcast(&lock_.changed_);
  pthread_mutex_unlock(&lock_.mutex_);
}

void RwGuard::downgrade() {
  pthread_mutex_lock(&lock_.mutex_);
  access_ = Access::Read;
  lock_.writing_ = false;
  lock_.readers_ = 1;
  pthread_cond_broadcast(&lock_.changed_);
  pthread_mutex_unlock(&lock_.mutex_);
}

}  // namespace quarn::system
