# gs_add_deliverable(release name processor isa policy exports_string_class)
#
# Builds one plug-in library from the engine sources (and, where asked, the string class)
# as <build>/<release>/<name>.<suffix>. The row becomes a compile-time build description
# (GS_BUILD_* macros read by engine/src/build_traits.h) and, on the 32-bit targets, the
# instruction-set flags. On x86-64 SSE2 is the baseline and the rows differ by traits only.

# -mtune per processor target; the instruction set alone decides -march.
set(GS_TUNE_generic generic)
set(GS_TUNE_generic_multi_core generic)
set(GS_TUNE_athlon athlon)
set(GS_TUNE_athlon4 athlon-4)
set(GS_TUNE_pentium3 pentium3)
set(GS_TUNE_pentium4 pentium4)
set(GS_TUNE_k6 k6)

set(GS_ALL_DELIVERABLES "" CACHE INTERNAL "")
add_custom_target(deliverables)

function(gs_isa_flags isa processor out_var)
  if(GS_PLATFORM STREQUAL "linux-x64")
    set(${out_var} "" PARENT_SCOPE)
    return()
  endif()
  set(tune ${GS_TUNE_${processor}})
  if(NOT tune)
    message(FATAL_ERROR "unknown processor target '${processor}' in targets/deliverables.cmake")
  endif()
  if(isa STREQUAL "SSE2")
    set(flags -march=pentium4 -mfpmath=sse)
  elseif(isa STREQUAL "SSE")
    set(flags -march=pentium3 -mfpmath=sse -mno-sse2)
  elseif(isa STREQUAL "X87")
    # A generic x87 build must also run on processors before the P6 (no CMOV, no FCOMI).
    if(processor STREQUAL "k6")
      set(flags -march=k6)
    elseif(processor STREQUAL "generic")
      set(flags -march=pentium)
    else()
      set(flags -march=i686)
    endif()
    list(APPEND flags -mfpmath=387 -mno-sse -mno-mmx -mno-3dnow)
  else()
    message(FATAL_ERROR "unknown instruction set '${isa}' (SSE2, SSE or X87)")
  endif()
  set(${out_var} ${flags} -mtune=${tune} PARENT_SCOPE)
endfunction()

function(gs_add_deliverable release name processor isa policy exports_string_class)
  string(REGEX REPLACE "^_+" "" bare ${name})
  set(target gs_${release}_${bare})
  add_library(${target} SHARED ${GS_ENGINE_SOURCES})
  if(policy STREQUAL "FpEnvFullRestore")
    target_sources(${target} PRIVATE ${GS_DAZ_PROBE_SOURCES})
  endif()
  if(WIN32)
    target_sources(${target} PRIVATE ${GS_DLLMAIN_SOURCES})
  endif()
  set(string_class 0)
  if(exports_string_class)
    set(string_class 1)
    target_sources(${target} PRIVATE ${GS_FIXEDSTRING_SOURCES})
    if(WIN32)
      target_sources(${target} PRIVATE ${GS_FIXEDSTRING_WINDOWS_EXPORTS})
    endif()
    target_include_directories(${target} PUBLIC ${GS_FIXEDSTRING_INCLUDE_DIR})
    target_compile_definitions(${target} PRIVATE VQ_FIXEDSTRING_BUILD_DLL)
  endif()
  gs_isa_flags(${isa} ${processor} isa_flags)
  target_compile_options(${target} PRIVATE ${isa_flags} -fno-exceptions -fno-rtti)
  target_link_options(${target} PRIVATE ${isa_flags})
  target_include_directories(${target} PRIVATE ${GS_ENGINE_INCLUDE_DIRS})
  target_compile_definitions(${target} PRIVATE
    GS_BUILD_RELEASE=${release} GS_BUILD_ISA_${isa}=1 GS_BUILD_POLICY=${policy}
    GS_BUILD_HAS_DAZ_PROBE=$<STREQUAL:${policy},FpEnvFullRestore>
    GS_BUILD_STRING_CLASS=${string_class})
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${release}
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${release}
    ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/import-libs/${release})
  if(GS_PLATFORM STREQUAL "windows-x86")
    # No auto-export: only what is marked dllexport, and for the 2011 libraries what the
    # string class's module-definition file names, reaches the export table. -static
    # links the threads runtime that the posix-model libstdc++ can pull in into the DLL
    # as well, so that it imports nothing but KERNEL32 and msvcrt.
    target_link_options(${target} PRIVATE -Wl,--exclude-all-symbols -static)
  endif()
  add_dependencies(deliverables ${target})
  # The test tables read this: release;name;processor;isa;policy;string;target.
  set(GS_ALL_DELIVERABLES ${GS_ALL_DELIVERABLES}
      "${release}|${name}|${processor}|${isa}|${policy}|${string_class}|${target}" CACHE INTERNAL "")
endfunction()
