/*
 * Exercises the platform's locks, condition variable and stop tokens, mostly by running the same
 * race many times so that a lost wake-up shows as a stall, a hang or a wrong answer. Threads
 * report through a Recorder, whose take() also sets the order of steps between them. The last part
 * is built only with KESTRA_LOCK_ORDER_CHECKS and checks that locks are taken by rising rank,
 * which death tests prove by the message of the abort.
 */
#include "platform/condition_variable.h"
#include "tests/support/recorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

namespace kestra::test {
namespace {

using namespace std::chrono_literals;
using platform::ConditionVariable;
using platform::Lock;
using platform::LockRank;
using platform::Mutex;
using platform::StopCallback;
using platform::StopSource;
using platform::UniqueLock;
using Clock = ConditionVariable::Clock;

// Two threads hand a turn back and forth, each waking the other. A wake-up that is lost stops the game.
TEST(ConditionVariable, LosesNoWakeUpBetweenTwoThreads) {
    constexpr int ROUNDS = 20000;
    Mutex mutex;
    ConditionVariable changed;
    int turn = 0;
    bool stalled = false;

    // Each player moves only on its own parity: player 0 turns 0 into 1, player 1 turns 1 into 2,
    // and so on until player 1 makes 20000.
    const auto play = [&](int parity) {
        UniqueLock lock(mutex);
        while (turn < ROUNDS && !stalled) {
            // The end of the game also has to satisfy the condition, or the player whose turn does
            // not come again would wait until its patience ran out.
            if (!changed.wait_for(lock, PATIENCE, [&] { return turn % 2 == parity || turn >= ROUNDS; }))
                stalled = true;
            // Looked at again because the wait also ends at the limit or on a timeout, and neither
            // may add a turn.
            if (turn % 2 == parity && turn < ROUNDS)
                ++turn;
            // Sent on the way out as well, so that the other player wakes up and sees the end.
            changed.notify_one();
        }
    };
    std::thread other(play, 1);
    play(0);
    other.join();
    EXPECT_FALSE(stalled);
    EXPECT_EQ(turn, ROUNDS);
}

TEST(ConditionVariable, TimedWaitsGiveTheStandardsAnswers) {
    Mutex mutex;
    ConditionVariable changed;
    UniqueLock lock(mutex);

    const auto start = Clock::now();
    // The condition is never met, so the wait must last its full time and then return with the
    // lock held again.
    EXPECT_FALSE(changed.wait_for(lock, 20ms, [] { return false; }));
    EXPECT_GE(Clock::now() - start, 20ms);
    EXPECT_TRUE(lock.owns_lock());

    // A condition that already holds is answered at once, without spending the hour.
    EXPECT_TRUE(changed.wait_for(lock, 1h, [] { return true; }));
    EXPECT_EQ(changed.wait_until(lock, Clock::now() - 1s), std::cv_status::timeout);
    // With the deadline already past, the answer is the condition's own value and not simply a
    // timeout.
    EXPECT_FALSE(changed.wait_until(lock, Clock::now() - 1s, [] { return false; }));
    EXPECT_TRUE(changed.wait_until(lock, Clock::now() - 1s, [] { return true; }));
}

// Also a wait for longer than the clock can count.
TEST(ConditionVariable, NotificationEndsATimedWaitBeforeItsTime) {
    Mutex mutex;
    ConditionVariable changed;
    bool set = false;
    std::jthread setter([&] {
        const Lock lock(mutex);
        set = true;
        changed.notify_all();
    });
    UniqueLock lock(mutex);
    // Adding this duration to the present time would overflow, and a deadline that wrapped into
    // the past would end the wait at once. The setter may also be first, in which case the
    // condition already holds. The lock is declared after the thread, so it is released before the
    // thread is joined.
    EXPECT_TRUE(changed.wait_for(lock, std::chrono::hours::max(), [&] { return set; }));
}

// The stop comes at any moment of the wait, also between its last look and its sleep. A lost one hangs.
TEST(ConditionVariable, StopRequestEndsAWaitAtAnyMoment) {
    for (int round = 0; round < 2000; ++round) {
        Mutex mutex;
        ConditionVariable changed;
        StopSource stop;
        Recorder<bool> woken;
        std::jthread waiter([&] {
            UniqueLock lock(mutex);
            // The condition stays false, so only the stop can end this wait, and the answer must
            // be false.
            woken.add(changed.wait(lock, stop.get_token(), [] { return false; }));
        });
        // Every other round gives way first, which shifts the moment at which the stop meets the
        // waiter.
        if (round % 2)
            std::this_thread::yield();
        stop.request_stop();
        ASSERT_FALSE(woken.take());
    }
}

// A notification and a stop that meet as the waiter leaves: the stop's callback must not wait for the waiter's lock.
TEST(ConditionVariable, StopAndNotificationTogetherEndTheWait) {
    for (int round = 0; round < 2000; ++round) {
        Mutex mutex;
        ConditionVariable changed;
        StopSource stop;
        bool ready = false;
        Recorder<bool> result;
        std::jthread waiter([&] {
            UniqueLock lock(mutex);
            result.add(changed.wait_for(lock, stop.get_token(), PATIENCE, [&] { return ready; }));
        });
        {
            const Lock lock(mutex);
            // In even rounds the condition is set before the stop is requested, so the wait must
            // answer true even if the stop is what wakes it. In odd rounds it only has to end.
            ready = round % 2 == 0;
            changed.notify_all();
        }
        stop.request_stop();
        const bool ended = result.take();
        ASSERT_TRUE(ended || round % 2 != 0);
    }
}

TEST(ConditionVariable, StopWaitsTellWhetherTheConditionHolds) {
    Mutex mutex;
    ConditionVariable changed;
    UniqueLock lock(mutex);
    StopSource stop;

    const auto start = Clock::now();
    EXPECT_FALSE(changed.wait_for(lock, stop.get_token(), 20ms, [] { return false; }));
    EXPECT_GE(Clock::now() - start, 20ms);
    EXPECT_TRUE(changed.wait_until(lock, stop.get_token(), Clock::now() + 1h, [] { return true; }));

    // From here on no wait may sleep, not even the one for an hour, and each answers with the
    // condition's value.
    stop.request_stop();
    EXPECT_FALSE(changed.wait(lock, stop.get_token(), [] { return false; }));
    EXPECT_TRUE(changed.wait(lock, stop.get_token(), [] { return true; }));
    EXPECT_FALSE(changed.wait_for(lock, stop.get_token(), 1h, [] { return false; }));
    EXPECT_TRUE(lock.owns_lock());
}

TEST(StopToken, RunsEachCallbackOnceAndThoseThatComeLateAtOnce) {
    StopSource source;
    const platform::StopToken token = source.get_token();
    int early = 0;
    int late = 0;
    int gone = 0;
    {
        // It leaves its scope before the request and so must not be run.
        const StopCallback leaves(token, [&]() noexcept { ++gone; });
    }
    const StopCallback first(token, [&]() noexcept { ++early; });
    const StopCallback second(token, [&]() noexcept { ++early; });
    EXPECT_FALSE(token.stop_requested());

    // Only the request that actually makes the change answers true; the repeated one runs nothing
    // again, which keeps early at 2.
    EXPECT_TRUE(source.request_stop());
    EXPECT_FALSE(source.request_stop());
    EXPECT_TRUE(token.stop_requested());
    // The stop has already been requested, so this callback runs while it is being constructed.
    const StopCallback third(token, [&]() noexcept { ++late; });
    EXPECT_EQ(early, 2);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(gone, 0);
    EXPECT_FALSE(platform::StopToken().stop_requested());
}

// A callback that is running when its owner lets it go is waited for, so that it touches nothing that is gone. It
// takes none of the platform's locks, so it waits with the standard's.
TEST(StopToken, ACallbackThatGoesWaitsUntilItHasRun) {
    for (int round = 0; round < 200; ++round) {
        StopSource source;
        Recorder<bool> events;
        std::mutex mutex;
        std::condition_variable changed;
        bool go = false;
        bool finished = false;
        // Held by pointer so that another thread can destroy it while it is running.
        auto callback = std::make_unique<StopCallback<std::function<void()>>>(source.get_token(), [&] {
            events.add(true);
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return go; });
            finished = true;
        });
        std::jthread requester([&] { source.request_stop(); });
        // Once this arrives, the callback is running and cannot finish before go is set.
        ASSERT_TRUE(events.take());
        std::jthread owner([&] {
            events.add(false);
            // This has to block until the callback has returned. If it came back early, finished
            // could still be false when it is read below.
            callback.reset();
            const std::lock_guard lock(mutex);
            events.add(finished);
        });
        // The owner reports just before it lets the callback go, so go is set only once that is
        // under way.
        ASSERT_FALSE(events.take());
        {
            const std::lock_guard lock(mutex);
            go = true;
            changed.notify_all();
        }
        ASSERT_TRUE(events.take());
    }
}

TEST(Mutex, ExcludesAndCanBeTried) {
    Mutex mutex;
    // It needs a rank because the mutex without one is taken while it is held, and unranked locks
    // come last in the order.
    platform::RecursiveMutex recursive(LockRank{1, "the recursive mutex"});
    long count = 0;
    const auto add = [&] {
        for (int step = 0; step < 50000; ++step) {
            const Lock outer(recursive);
            // The same thread takes it a second time, which a lock that is not recursive would not
            // allow.
            const Lock inner(recursive);
            const Lock lock(mutex);
            ++count;
        }
    };
    std::thread other(add);
    add();
    other.join();
    // Two threads add 50000 each; an increment lost through poor exclusion would make the sum
    // smaller.
    EXPECT_EQ(count, 100000);

    ASSERT_TRUE(mutex.try_lock());
    // The attempt comes from another thread, so that it meets a lock held by someone else.
    std::thread([&] { EXPECT_FALSE(mutex.try_lock()); }).join();
    mutex.unlock();
}

#if KESTRA_LOCK_ORDER_CHECKS

// Locks must be taken by rising level. A lock without a rank is a leaf and comes after all of
// these, and the log's lock may be taken even under a leaf.
constexpr LockRank FIRST{1, "the first"};
constexpr LockRank SECOND{2, "the second"};
constexpr LockRank THIRD{3, "the third"};

TEST(LockOrder, LetsLocksBeTakenInOrderAndReleasedInAnyOrder) {
    Mutex first(FIRST);
    Mutex second(SECOND);
    Mutex third(THIRD);
    Mutex leaf;
    Mutex log(platform::LOG_LOCK);

    first.lock();
    second.lock();
    // Released before the second, which was taken later: the order binds only the taking.
    first.unlock();
    third.lock();
    leaf.lock();
    log.lock();
    log.unlock();
    leaf.unlock();
    third.unlock();
    second.unlock();

    // A try cannot deadlock, so it keeps to no order; the lock counts as held all the same.
    const Lock lock(third);
    // The first ranks below the third, which is held, so a plain lock() here would abort.
    ASSERT_TRUE(first.try_lock());
    first.unlock();
}

TEST(LockOrder, AbortsWhenALockIsTakenAgainstTheOrder) {
    // In this style the test program is started afresh for each death check, so the child does not
    // inherit threads or locks in an unknown state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Mutex first(FIRST);
    Mutex second(SECOND);
    Mutex leaf;
    Mutex otherLeaf;
    Mutex log(platform::LOG_LOCK);

    const struct {
        Mutex& outer;
        Mutex& inner;
        const char* message;
    } cases[] = {
        {second, first, "the first \\(level 1\\) is taken while the second \\(level 2\\) is held"},
        {first, first, "the first is taken again"},
        {leaf, otherLeaf, "a leaf lock .* is taken while a leaf lock"},
        {log, second, "the second .* is taken while the log"},
    };
    // The rows take a lower level after a higher one, the same lock twice, two leaves together,
    // and a ranked lock under the log's. Both locks are taken inside the checked statement, so the
    // parent process holds neither of them.
    for (const auto& c : cases) {
        EXPECT_DEATH(
            {
                const Lock outer(c.outer);
                const Lock inner(c.inner);
            },
            c.message);
    }
}

// While a thread waits, it does not hold the lock that it waits with, and it holds it again afterwards.
TEST(LockOrder, FollowsTheLockThroughAWait) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Mutex first(FIRST);
    Mutex second(SECOND);
    Mutex third(THIRD);
    ConditionVariable changed;

    const Lock outer(first);
    UniqueLock lock(second);
    // The second is given up and taken back while the first stays held, which must count as being
    // in order.
    changed.wait_for(lock, 1ms);
    // Taking the third is allowed only if the record of held locks is still right after the wait.
    const Lock inner(third);
    // The message shows that the second counts as held again, and that taking the same lock twice
    // is reported as such even though the higher third is held too.
    EXPECT_DEATH(const Lock again(second), "the second is taken again");
}

#endif

} // namespace
} // namespace kestra::test
