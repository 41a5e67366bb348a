#include "platform/layout_host/HostMemory.h"
#include "tests/support/AddressSanitizer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

// The writer copies each stream through a buffer of its own; with the
// allocator left as it is, a 2 MB photograph gets a fresh mapping that is
// faulted in page by page and handed back at once.
TEST(HostMemory, LargeBuffersComeFromTheHeapAndFreedMemoryIsKept)
{
#if defined(__GLIBC__) && __GLIBC__ * 100 + __GLIBC_MINOR__ >= 233 && !defined(QUILLORA_ADDRESS_SANITIZER)
    quillora::host::tuneAllocatorForLargeStreams();
    const std::size_t mappedBefore = mallinfo2().hblkhd;
    constexpr std::size_t size = std::size_t(8) << 20;
    auto* buffer = static_cast<volatile char*>(std::malloc(size));
    ASSERT_NE(buffer, nullptr);
    buffer[0] = 1;
    buffer[size - 1] = 1;
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore) << "an 8 MiB buffer got a mapping of its own";
    std::free(const_cast<char*>(buffer));
    EXPECT_GE(mallinfo2().fordblks, size) << "the freed buffer went back to the system";
#else
    GTEST_SKIP() << "the allocator is not glibc's (another C library, or the sanitizer's)";
#endif
}
