// What a lock guards, said so that clang's -Wthread-safety checks it. Other compilers see nothing.
//
//   platform::Mutex m_mutex;
//   int m_count GUARDED_BY(m_mutex) = 0;   // read and written only with the lock held
//   void countLocked() REQUIRES(m_mutex);  // the caller holds the lock
//   void post() EXCLUDES(m_mutex);         // the caller must not hold it: this takes it
//
// A lambda is a function of its own to the analysis: one that a wait calls with the lock held says REQUIRES too.
#pragma once

#if defined(__clang__)
#define KESTRA_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define KESTRA_THREAD_ANNOTATION(x)
#endif

#define CAPABILITY(x) KESTRA_THREAD_ANNOTATION(capability(x))
#define SCOPED_CAPABILITY KESTRA_THREAD_ANNOTATION(scoped_lockable)
#define GUARDED_BY(x) KESTRA_THREAD_ANNOTATION(guarded_by(x))
#define PT_GUARDED_BY(x) KESTRA_THREAD_ANNOTATION(pt_guarded_by(x))
#define ACQUIRED_BEFORE(...) KESTRA_THREAD_ANNOTATION(acquired_before(__VA_ARGS__))
#define ACQUIRED_AFTER(...) KESTRA_THREAD_ANNOTATION(acquired_after(__VA_ARGS__))
#define REQUIRES(...) KESTRA_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define ACQUIRE(...) KESTRA_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define RELEASE(...) KESTRA_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define TRY_ACQUIRE(...) KESTRA_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define EXCLUDES(...) KESTRA_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define ASSERT_CAPABILITY(x) KESTRA_THREAD_ANNOTATION(assert_capability(x))
#define RETURN_CAPABILITY(x) KESTRA_THREAD_ANNOTATION(lock_returned(x))
#define NO_THREAD_SAFETY_ANALYSIS KESTRA_THREAD_ANNOTATION(no_thread_safety_analysis)
