#pragma once
// Whether the tests are built with the address sanitizer, whose allocator
// stands in for the C library's and holds freed memory back from reuse for a
// while: a test of how memory is kept or given back cannot tell anything
// there, and skips, saying so.

#if defined(__SANITIZE_ADDRESS__)
#define QUILLORA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLORA_ADDRESS_SANITIZER 1
#endif
#endif
