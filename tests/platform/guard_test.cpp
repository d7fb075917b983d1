/*
 * Checks that guarded runs a body and passes on its result, and that anything thrown reaches the
 * log as a Fault and is answered with a failure value instead of leaving the call. The fixture
 * collects the logged texts, so each test can compare answers and log together.
 */
#include "platform/guard.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestra::platform {
namespace {

constexpr int FAILURE = -1;

class Guard : public testing::Test {
protected:
    // It reaches lines through this and only when called, so it may be declared before it.
    const std::function<void(const Fault&)> log = [this](const Fault& fault) { lines.emplace_back(fault.what()); };
    std::vector<std::string> lines;
};

TEST_F(Guard, AnswersTheResultOrElseTheFailureOnceWhatWasCaughtIsLogged) {
    const struct {
        const char* body;
        std::function<int()> run;
        int answer;
        std::vector<std::string> lines;
    } cases[] = {
        {"returns", [] { return 7; }, 7, {}},
        {"throws a standard exception", []() -> int { throw std::runtime_error("paper jam"); }, FAILURE, {"paper jam"}},
        {"throws an int", []() -> int { throw 42; }, FAILURE, {"unknown exception"}},
    };
    for (const auto& [body, run, answer, expectedLines] : cases) {
        // The rows share one fixture, so an earlier row's text would otherwise count against this
        // one.
        lines.clear();
        EXPECT_EQ(guarded(FAILURE, log, run), answer) << body;
        EXPECT_EQ(lines, expectedLines) << body;
    }
}

TEST_F(Guard, LetsTheFailureDependOnWhatWasCaught) {
    // The failure may also be a function of the fault, which lets the answer depend on the type
    // that was caught.
    const auto failure = [](const Fault& fault) { return fault.is<std::bad_alloc>() ? "no memory" : "failed"; };
    EXPECT_STREQ(guarded(failure, log, []() -> const char* { throw std::bad_alloc(); }), "no memory");
    EXPECT_STREQ(guarded(failure, log, []() -> const char* { throw std::logic_error("bug"); }), "failed");
    EXPECT_STREQ(guarded(failure, log, []() -> const char* { throw "text"; }), "failed");
    EXPECT_STREQ(guarded(failure, log, [] { return "done"; }), "done");
    // Three of the four bodies threw; the one that returned must not be logged.
    EXPECT_EQ(lines.size(), 3U);
}

TEST_F(Guard, AnswersEvenWhenTheLogFails) {
    const auto failingLog = [](const Fault&) { throw std::runtime_error("disk full"); };
    // The exception from the log must not escape either, or it would replace the answer.
    EXPECT_EQ(guarded(FAILURE, failingLog, []() -> int { throw 1; }), FAILURE);
}

TEST_F(Guard, OnlyLogsForABodyWithoutAResult) {
    guarded(log, [] { throw std::out_of_range("slot 9"); });
    // A double has no text to offer, so it is logged as "unknown exception".
    guarded(log, [] { throw 1.5; });
    guarded(log, [] {});
    EXPECT_EQ(lines, (std::vector<std::string>{"slot 9", "unknown exception"}));
}

} // namespace
} // namespace kestra::platform
