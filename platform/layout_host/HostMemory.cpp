#include "platform/layout_host/HostMemory.h"

// malloc.h brings the C library's own macros: __GLIBC__ can be tested only
// after it (testing it before any system header reads it as undefined and
// leaves the tuning out).
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace quillora::host {

void tuneAllocatorForLargeStreams()
{
#if defined(__GLIBC__) && defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace quillora::host
