#pragma once

#include <QtGlobal>

#if defined(__SANITIZE_ADDRESS__)
#define BREVIMO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BREVIMO_ASAN 1
#endif
#endif

#ifdef BREVIMO_ASAN
#include <cstddef>
// From the sanitizer runtime; GCC does not ship the header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

// Bytes the process holds in live heap allocations (malloc and new alike): glibc's count of bytes in
// use, or AddressSanitizer's own where it replaces the allocator.
inline qint64 liveHeapBytes()
{
#ifdef BREVIMO_ASAN
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    return qint64(mallinfo2().uordblks);
#endif
}
