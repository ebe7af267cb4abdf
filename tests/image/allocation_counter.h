// Counts the heap memory that the calling thread holds, through malloc,
// calloc, realloc and free, while a Counting object lives; the rest of the
// program, other threads included, allocates uncounted.
#pragma once

#include <cstdint>

class Counting {
public:
    Counting();
    ~Counting();
    Counting(const Counting&) = delete;
    Counting& operator=(const Counting&) = delete;

    // The most held at once since the object was made, in usable bytes.
    int64_t peak() const;
};
