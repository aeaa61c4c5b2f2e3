// VX_VECTOR_CLONES marks a pixel loop to be compiled twice, for the baseline instruction
// set and for AVX2, with the one the processor supports chosen when the program starts.
// Both compile the same source, so they give the same pixels.
#pragma once

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && \
    !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define VX_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VX_VECTOR_CLONES
#endif
