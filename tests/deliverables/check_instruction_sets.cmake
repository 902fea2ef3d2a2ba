# cmake -DLIST=<deliverable_list.cmake> -DOBJDUMP=<objdump> -P check_instruction_sets.cmake
#
# The 32-bit libraries by disassembly, all of each file (startup code and static runtime
# included), since a host's processor meets all of it:
#   SSE  rows: SSE instructions and not one SSE2 instruction;
#   SSE2 rows: SSE2 instructions present (the double-precision step of the 16-bit input);
#   x87  rows: no SSE at all, neither an xmm or mm register nor MXCSR access, and x87
#              arithmetic present.
# The presence checks show that the disassembly was read at all. Run in the build dir.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/file_check_rows.cmake)

# Every SSE instruction that names an xmm register; any other mnemonic beside an xmm
# register is SSE2 or later.
set(sse1_xmm "^(movaps|movups|movss|movlps|movhps|movhlps|movlhps|movntps|movmskps|(add|sub|mul|div|sqrt|rcp|rsqrt|max|min)(ps|ss)|cmp[a-z]*(ps|ss)|andn?ps|x?orps|shufps|unpck[lh]ps|u?comiss|cvtsi2ssl?|cvtt?ss2si|cvtpi2ps|cvtt?ps2pi)$")
# SSE2 instructions without an xmm operand.
set(sse2_other "\t(mfence|lfence|clflush|movnti|maskmovdqu|paddq|psubq|pmuludq|movq2dq|movdq2q) ")

# First SSE2 instruction line in the disassembly `dump`, or "" when there is none.
function(find_sse2 dump out_var)
  string(REGEX MATCH "[^\n]*${sse2_other}[^\n]*" hit "${dump}")
  if(hit)
    set(${out_var} "${hit}" PARENT_SCOPE)
    return()
  endif()
  string(REGEX MATCHALL "\t[a-z0-9]+ +[^\n]*%xmm[^\n]*" lines "${dump}")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^\t([a-z0-9]+)" mnemonic "${line}")
    if(NOT CMAKE_MATCH_1 MATCHES "${sse1_xmm}")
      set(${out_var} "${line}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out_var} "" PARENT_SCOPE)
endfunction()

set(failures "")
set(checked 0)
foreach(row IN LISTS GS_DELIVERABLE_ROWS)
  gs_row_fields("${row}")
  execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${file} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    list(APPEND failures "${label}: cannot disassemble ${file}")
    continue()
  endif()

  if(isa STREQUAL "X87")
    string(REGEX MATCH "[^\n]*(%x?mm[0-7]|[ls]tmxcsr|\tsfence|\tprefetch)[^\n]*" hit "${dump}")
    if(hit)
      list(APPEND failures "${label} uses SSE or MMX: ${hit}")
    endif()
    if(NOT dump MATCHES "\tf(mul|add)[a-z]* ")
      list(APPEND failures "${label}: no x87 arithmetic found")
    endif()
  else()
    find_sse2("${dump}" hit)
    if(isa STREQUAL "SSE" AND hit)
      list(APPEND failures "${label} contains SSE2: ${hit}")
    elseif(isa STREQUAL "SSE2" AND NOT hit)
      list(APPEND failures "${label}: no SSE2 instruction found")
    endif()
    if(NOT dump MATCHES "\tmulss ")
      list(APPEND failures "${label}: no SSE arithmetic found")
    endif()
  endif()
  math(EXPR checked "${checked} + 1")
endforeach()

gs_file_check_verdict("instruction sets" "${failures}" ${checked})
