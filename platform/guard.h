// Where a library is entered from outside: an export, or a callback that another library calls. No exception may pass
// there. The caller is C code or another module with a runtime of its own, and on 32-bit Windows an exception cannot
// even unwind into another module: the process would end.
#pragma once

#include "platform/thread_safety.h"

#include <exception>
#include <type_traits>

namespace kestra::platform {

// What a guard caught: a standard exception, or anything else, of which nothing is known.
class Fault {
public:
    explicit Fault(const std::exception* error = nullptr) : m_error(error) {}

    const char* what() const noexcept { return m_error ? m_error->what() : "unknown exception"; }

    template <class Error>
    bool is() const {
        return dynamic_cast<const Error*>(m_error) != nullptr;
    }

private:
    const std::exception* m_error; // lives as long as the handler that caught it
};

namespace detail {

template <class Failure, class Log>
auto fail(Failure& failure, Log& log, Fault fault) noexcept {
    try {
        log(fault);
    } catch (...) {
        // The line is lost, and the answer still given.
    }
    if constexpr (std::is_invocable_v<Failure&, Fault>)
        return failure(fault);
    else
        return failure;
}

} // namespace detail

// The result of `body`, or, when it throws, `failure` once `log` has been told what was caught. `failure` is the answer
// itself, of the type that the boundary answers, or a function that picks it for the Fault; neither may throw. The body
// runs at once, under the caller's locks, so one that REQUIRES a lock is trusted to have it.
template <class Failure, class Log, class Body>
NO_THREAD_SAFETY_ANALYSIS auto guarded(Failure failure, Log&& log, Body&& body) noexcept
    -> decltype(detail::fail(failure, log, Fault())) {
    try {
        return body();
    } catch (const std::exception& error) {
        return detail::fail(failure, log, Fault(&error));
    } catch (...) {
        return detail::fail(failure, log, Fault());
    }
}

// For a boundary that answers nothing.
template <class Log, class Body>
void guarded(Log&& log, Body&& body) noexcept {
    guarded(true, log, [&] {
        body();
        return true;
    });
}

} // namespace kestra::platform
