# Checks the export tables of the built libraries: each one that carries the string class
# exports exactly its interface, and each other one exports none of it.
#
#   cmake -DNM=<nm> -DLIBRARIES=<0 or 1>=<file>,... -P check_exports.cmake            (ELF)
#   cmake -DOBJDUMP=<objdump> -DDEMANGLER=<c++filt> -DLIBRARIES=... -P check_exports.cmake  (PE)

set(interface
  # Construction, assignment, access and size.
  "VQFixedStringBase::VQFixedStringBase(char*, unsigned int)"
  "VQFixedStringBase::~VQFixedStringBase()"
  "VQFixedStringBase::operator=(VQFixedStringBase const&)"
  "VQFixedStringBase::operator=(char const*)"
  "VQFixedStringBase::operator=(char)"
  "VQFixedStringBase::operator[](unsigned int) const"
  "VQFixedStringBase::operator[](unsigned int)"
  "VQFixedStringBase::resize(unsigned int)"
  "VQFixedStringBase::capacity()"
  "VQFixedStringBase::max_size()"
  "VQFixedStringBase::peek()"
  "VQFixedStringBase::c_str() const"
  "VQFixedStringBase::clear()"
  "VQFixedStringBase::size() const"
  "VQFixedStringBase::length() const"
  "VQFixedStringBase::empty() const"
  "VQFixedStringBase::npos"
  # Appending and formatting.
  "VQFixedStringBase::append(char, unsigned int)"
  "VQFixedStringBase::append(char const*)"
  "VQFixedStringBase::append(char const*, char const*)"
  "VQFixedStringBase::append(char const*, unsigned int)"
  "VQFixedStringBase::assign(char const*, unsigned int)"
  "VQFixedStringBase::assign(char const*)"
  "VQFixedStringBase::append_double_with_precision(double, int)"
  "VQFixedStringBase::append_uint(unsigned long long, int)"
  "VQFixedStringBase::append_hex_binary(unsigned char const*, unsigned int)"
  "VQFixedStringBase::append_hex_binary(unsigned char const*, unsigned int)::hexdigits"
  "VQFixedStringBase::operator<<(char)"
  "VQFixedStringBase::operator<<(char const*)"
  "VQFixedStringBase::operator<<(VQFixedStringBase const&)"
  "VQFixedStringBase::operator<<(bool)"
  "VQFixedStringBase::operator<<(short)"
  "VQFixedStringBase::operator<<(int)"
  "VQFixedStringBase::operator<<(long)"
  "VQFixedStringBase::operator<<(long long)"
  "VQFixedStringBase::operator<<(unsigned int)"
  "VQFixedStringBase::operator<<(unsigned long)"
  "VQFixedStringBase::operator<<(unsigned long long)"
  "VQFixedStringBase::operator<<(double)"
  "VQFixedStringBase::operator<<(float)"
  # Search, comparison and editing.
  "VQFixedStringBase::reverse(char*, char*)"
  "VQFixedStringBase::reverse()"
  "VQFixedStringBase::to_lower()"
  "VQFixedStringBase::to_upper()"
  "VQFixedStringBase::compare(char const*) const"
  "VQFixedStringBase::compare(VQFixedStringBase const&) const"
  "VQFixedStringBase::case_insensitive_compare(char const*) const"
  "VQFixedStringBase::case_insensitive_compare(VQFixedStringBase const&) const"
  "VQFixedStringBase::find(char) const"
  "VQFixedStringBase::find(char const*) const"
  "VQFixedStringBase::find_first_of(char const*, unsigned int) const"
  "VQFixedStringBase::find_last_of(char const*, unsigned int) const"
  "VQFixedStringBase::find_first_not_of(char const*, unsigned int) const"
  "VQFixedStringBase::find_last_not_of(char const*, unsigned int) const"
  "VQFixedStringBase::erase(unsigned int, unsigned int)"
  "VQFixedStringBase::erase_all_of(char const*)"
  "VQFixedStringBase::erase_all_not_of(char const*)"
  # The exported template instance.
  "VQFixedString<4u>::VQFixedString()"
  "VQFixedString<4u>::VQFixedString(VQFixedString<4u> const&)"
  "VQFixedString<4u>::~VQFixedString()"
  "VQFixedString<4u>::operator=(VQFixedString<4u> const&)"
)

# The data symbols by their exact mangled names, which a client's object file asks for.
# Demangling hides what breaks that link: a discriminator (..._0) demangles to the same
# text, and a name with the platform prefix doubled does not demangle at all.
set(data_symbols
  "_ZN17VQFixedStringBase4nposE"
  "_ZZN17VQFixedStringBase17append_hex_binaryEPKhjE9hexdigits"
)
# The digits as a static member, as earlier libraries exported them.
set(former_data_symbols
  "_ZN17VQFixedStringBase9hexdigitsE"
)

# The names in the library's export table (ELF: its dynamic symbols), one entry per
# symbol, so that constructor and destructor variants occur twice; demangled, or as they
# stand when the third argument is MANGLED.
function(exported_names file out_var)
  if(ARGV2 STREQUAL "MANGLED")
    set(keep_mangled TRUE)
  endif()
  if(DEFINED NM)
    if(keep_mangled)
      set(demangle_flag "")
    else()
      set(demangle_flag -C)
    endif()
    execute_process(COMMAND ${NM} -D --defined-only ${demangle_flag} ${file}
                    OUTPUT_VARIABLE listing RESULT_VARIABLE rc ERROR_VARIABLE err)
    set(entry_regex "\n[0-9a-fA-F]+ [A-Za-z] ([^\n]+)")
  else()
    execute_process(COMMAND ${OBJDUMP} -p ${file}
                    OUTPUT_VARIABLE listing RESULT_VARIABLE rc ERROR_VARIABLE err)
    # Only the name table, not the address table above it.
    string(FIND "${listing}" "[Ordinal/Name Pointer] Table" start)
    if(start EQUAL -1)
      set(listing "")
    else()
      string(SUBSTRING "${listing}" ${start} -1 listing)
      string(FIND "${listing}" "\n\n" stop)
      string(SUBSTRING "${listing}" 0 ${stop} listing)
    endif()
    set(entry_regex "\n\t\\[ *[0-9]+\\] ([^\n]+)")
  endif()
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot list the exports of ${file}: ${err}")
  endif()
  string(REGEX MATCHALL "${entry_regex}" entries "\n${listing}")
  set(names "")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "${entry_regex}" "\\1" name "${entry}")
    list(APPEND names "${name}")
  endforeach()
  if(DEFINED DEMANGLER AND names AND NOT keep_mangled)
    string(JOIN "\n" mangled ${names})
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/fixedstring_exports.txt "${mangled}\n")
    execute_process(COMMAND ${DEMANGLER} INPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/fixedstring_exports.txt
                    OUTPUT_VARIABLE demangled OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REPLACE "\n" ";" names "${demangled}")
  endif()
  set(${out_var} "${names}" PARENT_SCOPE)
endfunction()

string(REPLACE "," ";" libraries "${LIBRARIES}")
set(failures 0)
foreach(library IN LISTS libraries)
  string(REGEX REPLACE "^([01])=(.*)$" "\\1" exports_class "${library}")
  string(REGEX REPLACE "^([01])=(.*)$" "\\2" file "${library}")
  exported_names(${file} names)
  list(FILTER names INCLUDE REGEX "VQFixedString")
  list(LENGTH names symbol_count)
  set(distinct ${names})
  list(REMOVE_DUPLICATES distinct)
  list(LENGTH distinct distinct_count)
  get_filename_component(shown ${file} NAME)
  get_filename_component(release ${file} DIRECTORY)
  get_filename_component(release ${release} NAME)
  set(shown "${release}/${shown}")

  if(exports_class)
    set(missing ${interface})
    if(distinct)
      list(REMOVE_ITEM missing ${distinct})
    endif()
    set(unexpected ${distinct})
    list(REMOVE_ITEM unexpected ${interface})
    foreach(name IN LISTS missing)
      message(SEND_ERROR "${shown} does not export ${name}")
    endforeach()
    foreach(name IN LISTS unexpected)
      message(SEND_ERROR "${shown} exports ${name}, which is not part of the interface")
    endforeach()
    exported_names(${file} mangled MANGLED)
    set(wrong_data FALSE)
    foreach(name IN LISTS data_symbols)
      list(FIND mangled "${name}" at)
      if(at EQUAL -1)
        message(SEND_ERROR "${shown} does not export the data symbol ${name}")
        set(wrong_data TRUE)
      endif()
    endforeach()
    foreach(name IN LISTS former_data_symbols)
      list(FIND mangled "${name}" at)
      if(NOT at EQUAL -1)
        message(SEND_ERROR "${shown} still exports ${name}")
        set(wrong_data TRUE)
      endif()
    endforeach()
    if(missing OR unexpected OR wrong_data)
      math(EXPR failures "${failures} + 1")
    endif()
    message(STATUS "${shown}: ${distinct_count} names of the string class in ${symbol_count} symbols")
  elseif(names)
    message(SEND_ERROR "${shown} must not export the string class, but exports: ${distinct}")
    math(EXPR failures "${failures} + 1")
  else()
    message(STATUS "${shown}: no names of the string class")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} libraries with a wrong export table")
endif()
