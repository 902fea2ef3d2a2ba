# Shared by the file checks: the generated list of deliverables, one row's fields, and the
# verdict over all rows.
include(${LIST})

# Sets release, name, isa, policy, string_class, file and label from one row.
macro(gs_row_fields row)
  string(REPLACE "|" ";" _fields "${row}")
  list(GET _fields 0 release)
  list(GET _fields 1 name)
  list(GET _fields 2 isa)
  list(GET _fields 3 policy)
  list(GET _fields 4 string_class)
  list(GET _fields 5 file)
  set(label "${release}/${name} (${isa})")
endmacro()

# Fails with every collected failure; an empty list of rows is a failure too.
function(gs_file_check_verdict what failures checked)
  if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "${what} check failed:\n  ${text}")
  endif()
  if(checked EQUAL 0)
    message(FATAL_ERROR "no deliverable listed in ${LIST}")
  endif()
  message(STATUS "${what}: as required in ${checked} libraries")
endfunction()
