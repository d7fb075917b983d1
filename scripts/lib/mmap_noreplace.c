/*
 * Preloaded into 32-bit Wine under QEMU 7.2, which takes MAP_FIXED_NOREPLACE for a mere hint. Wine would spend a
 * minute, and most of its address space, on the mappings that land elsewhere. No 32-bit headers are at hand.
 */
extern void* dlsym(void* handle, const char* name);
extern int munmap(void* address, unsigned size);
extern int unsetenv(const char* name);
extern int* __errno_location(void);

#define RTLD_NEXT ((void*)-1)
#define MAP_FAILED ((void*)-1)
#define MAP_FIXED_NOREPLACE 0x100000
#define EEXIST 17

static void* (*realMmap)(void*, unsigned, int, int, int, long long);

__attribute__((constructor)) static void start(void) {
    realMmap = dlsym(RTLD_NEXT, "mmap64");
    unsetenv("LD_PRELOAD"); /* Wine's helper processes are 64-bit */
}

void* mmap64(void* address, unsigned size, int protection, int flags, int file, long long offset) {
    void* mapped = realMmap(address, size, protection, flags, file, offset);
    if (!(flags & MAP_FIXED_NOREPLACE) || mapped == MAP_FAILED || mapped == address)
        return mapped;
    munmap(mapped, size);
    *__errno_location() = EEXIST;
    return MAP_FAILED;
}
