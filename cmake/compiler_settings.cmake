# Flags shared by every target of the project.
#
# Numerics: every product and sum of the engine is a single-precision operation, so no
# contraction into fused multiply-adds, no fast-math and no host-specific -march.
add_compile_options(-Wall -Wextra -ffp-contract=off)

if(GS_PLATFORM STREQUAL "windows-x86")
  # A host needs nothing but the DLL (and the system's own KERNEL32 and msvcrt).
  add_link_options(-static-libgcc -static-libstdc++)
  # Test programs also carry the threads runtime, which Wine would not find.
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -static")
endif()

# Flags of the code that is not a deliverable (tests, benchmarks, tools): exact single
# precision on the SSE unit on the 32-bit targets too.
set(GS_HOST_CODE_FLAGS "")
if(NOT GS_PLATFORM STREQUAL "linux-x64")
  set(GS_HOST_CODE_FLAGS -msse2 -mfpmath=sse)
endif()

set(GS_SANITIZER_FLAGS "")
if(GS_SANITIZE)
  set(GS_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
endif()
