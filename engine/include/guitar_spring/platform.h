/* Compile-time layout checks usable from C and C++. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define GS_LAYOUT_ASSERT(cond, msg) static_assert(cond, msg)
#define GS_EXTERN_C_BEGIN extern "C" {
#define GS_EXTERN_C_END }
#else
#define GS_LAYOUT_ASSERT(cond, msg) _Static_assert(cond, msg)
#define GS_EXTERN_C_BEGIN
#define GS_EXTERN_C_END
#endif

/* 1 where pointers are 32 bits wide (the layouts of the deliverables), 0 on x86-64. */
#if UINTPTR_MAX == 0xFFFFFFFFu
#define GS_POINTER_32 1
#else
#define GS_POINTER_32 0
#endif
