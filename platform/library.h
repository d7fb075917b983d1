// The life of a loadable library. The platform's entry routine calls the two functions that each library defines.
#pragma once

#include <utility>

// TWAIN's calling convention. Every other interface uses C's.
#if defined(_WIN32) && !defined(_WIN64)
#define KESTRA_STDCALL __stdcall
#else
#define KESTRA_STDCALL
#endif

namespace kestra::platform {

// Runs under the loader lock: start no thread and load no library. Objects at namespace scope may not have been
// constructed yet. An exception refuses the load.
void onLibraryLoad();

// Runs under the loader lock, where a Worker can be stopped but no other thread can be joined. It is not called when
// the process exits: the threads are gone by then and may have died holding locks.
void onLibraryUnload();

// False once the library is being unloaded or the process exits. Other libraries can still call it then, while they are
// told the same.
bool isAttached();

// Holds a library's state. Unlike a static object, that state is never destroyed behind the library's back when the
// process exits.
template <class T>
class Resident {
public:
    template <class... Arguments>
    T& create(Arguments&&... arguments) {
        m_object = new T(std::forward<Arguments>(arguments)...);
        return *m_object;
    }

    // The object stays reachable while its destructor runs, for the callbacks that the destructor waits for.
    void destroy() {
        delete m_object;
        m_object = nullptr;
    }

    explicit operator bool() const { return m_object != nullptr; }
    T& operator*() const { return *m_object; }
    T* operator->() const { return m_object; }

private:
    T* m_object = nullptr;
};

} // namespace kestra::platform
