#pragma once
// 256-bit lanes (AVX2) for the hot passes: whether this processor has
// them, and a region of functions built for them. The region leaves FMA
// out, so every lane rounds as the 128-bit or scalar form of the same code.
//
//   #if defined(DRAVO_WIDE_LANES)
//   DRAVO_WIDE_LANES_BEGIN
//   ... functions for 256-bit packs ...
//   DRAVO_WIDE_LANES_END
//   #endif
//
// and call them only where wideLanesAvailable(). 512-bit lanes (AVX-512
// F, DQ, BW and VL) likewise: DRAVO_WIDE512_LANES_BEGIN / _END where
// wide512LanesAvailable(). Those targets bring FMA with them, so the region
// turns contraction off: a * b + c stays two roundings (with clang to the
// end of the file, where no other code has FMA).

namespace morvellattice {

inline bool wideLanesAvailable() {
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
#else
    return false;
#endif
}

inline bool wide512LanesAvailable() {
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool available = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                                  __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
    return available;
#else
    return false;
#endif
}

} // namespace morvellattice

#if defined(__x86_64__) && defined(__GNUC__)
#define DRAVO_WIDE_LANES 1
#if defined(__clang__)
#define DRAVO_WIDE_LANES_BEGIN _Pragma("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")
#define DRAVO_WIDE_LANES_END _Pragma("clang attribute pop")
#else
#define DRAVO_WIDE_LANES_BEGIN _Pragma("GCC push_options") _Pragma("GCC target(\"avx2\")")
#define DRAVO_WIDE_LANES_END _Pragma("GCC pop_options")
#endif
#define DRAVO_WIDE512_LANES 1
#if defined(__clang__)
#define DRAVO_WIDE512_LANES_BEGIN                                                                                      \
    _Pragma(                                                                                                           \
        "clang attribute push(__attribute__((target(\"avx512f,avx512dq,avx512bw,avx512vl\"))), apply_to = function)")  \
        _Pragma("clang fp contract(off)")
#define DRAVO_WIDE512_LANES_END _Pragma("clang attribute pop")
#else
#define DRAVO_WIDE512_LANES_BEGIN                                                                                      \
    _Pragma("GCC push_options") _Pragma("GCC target(\"avx512f,avx512dq,avx512bw,avx512vl\")")                          \
        _Pragma("GCC optimize(\"fp-contract=off\")")
#define DRAVO_WIDE512_LANES_END _Pragma("GCC pop_options")
#endif
#endif
