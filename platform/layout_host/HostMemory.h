#pragma once
// How the process asks for memory while the layout host writes, and gives
// it back afterwards.

namespace quillora::host {

// Every stream the writer copies (a 2 MB photograph, a page's content)
// passes through a buffer of its own. Above glibc's default threshold of
// 128 KiB each such buffer is a fresh mapping, page-faulted in and unmapped
// again, and freed memory is handed back at once; an image-heavy run then
// spends a third of its time on that. Buffers up to 64 MiB are served from
// the heap and freed memory is kept for the next one instead. Called once at
// start-up, before anything large is allocated. Costs a few MiB of peak
// memory at most.
void tuneAllocatorForLargeStreams();

// Gives the heap memory freed so far back to the system. The tuning above
// keeps freed memory for the next stream; once a large document has been
// torn down in the window, which lives on after the run, that memory is
// handed back rather than kept until the program ends.
void releaseFreedMemory();

}  // namespace quillora::host
