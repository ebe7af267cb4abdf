// This program's malloc, calloc, realloc and free are glibc's own, reached
// through its __libc_ entry points, with the usable size of every block
// added or taken away while the calling thread counts.
#include "tests/image/allocation_counter.h"

#include <malloc.h>

#include <algorithm>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void __libc_free(void* block);
}

namespace {

thread_local bool counting = false;
thread_local int64_t held = 0;
thread_local int64_t peakHeld = 0;

void add(void* block) {
    if (counting && block) {
        held += int64_t(malloc_usable_size(block));
        peakHeld = std::max(peakHeld, held);
    }
}

void remove(void* block) {
    if (counting && block) {
        held -= int64_t(malloc_usable_size(block));
    }
}

}  // namespace

extern "C" {

void* malloc(size_t size) {
    void* block = __libc_malloc(size);
    add(block);
    return block;
}

void* calloc(size_t count, size_t size) {
    void* block = __libc_calloc(count, size);
    add(block);
    return block;
}

void* realloc(void* block, size_t size) {
    remove(block);
    void* moved = __libc_realloc(block, size);
    // A failed realloc leaves the old block in place.
    add(moved ? moved : (size ? block : nullptr));
    return moved;
}

void free(void* block) {
    remove(block);
    __libc_free(block);
}

}  // extern "C"

Counting::Counting() {
    held = 0;
    peakHeld = 0;
    counting = true;
}

Counting::~Counting() { counting = false; }

int64_t Counting::peak() const { return peakHeld; }
