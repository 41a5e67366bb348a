#include "platform/layout_host/HostMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quillora::host {

void tuneAllocatorForLargeStreams()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

}  // namespace quillora::host
