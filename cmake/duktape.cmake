# Duktape 2.7 from the distribution's source package, built as C++ so that script errors
# unwind C++ destructors. The sources are copied into the build folder at configure time
# with a patched duk_config.h; nothing of Duktape is committed and the packaged shared
# library is never linked.
if(TARGET roadnest_duktape)
  return()
endif()

set(ROADNEST_DUKTAPE_SOURCE_DIR /usr/share/duktape CACHE PATH "Folder holding duktape.c, duktape.h, duk_config.h")
set(_duk_out ${CMAKE_BINARY_DIR}/generated/duktape)
foreach(_duk_file duktape.c duktape.h duk_config.h)
  if(NOT EXISTS ${ROADNEST_DUKTAPE_SOURCE_DIR}/${_duk_file})
    message(FATAL_ERROR "Duktape source ${ROADNEST_DUKTAPE_SOURCE_DIR}/${_duk_file} is missing (install duktape-dev)")
  endif()
endforeach()

configure_file(${ROADNEST_DUKTAPE_SOURCE_DIR}/duktape.c ${_duk_out}/duktape.c COPYONLY)
configure_file(${ROADNEST_DUKTAPE_SOURCE_DIR}/duktape.h ${_duk_out}/duktape.h COPYONLY)

file(READ ${ROADNEST_DUKTAPE_SOURCE_DIR}/duk_config.h _duk_config)
set(_duk_marker "/* __OVERRIDE_DEFINES__ */")
string(FIND "${_duk_config}" "${_duk_marker}" _duk_at)
if(_duk_at EQUAL -1)
  message(FATAL_ERROR "duk_config.h has no override point ${_duk_marker}")
endif()
set(_duk_overrides "${_duk_marker}
/* Added by the roadnest build. */
#define DUK_USE_CPP_EXCEPTIONS
#define DUK_USE_DEBUGGER_SUPPORT
#define DUK_USE_INTERRUPT_COUNTER
#define DUK_USE_FASTINT
")
if(ROADNEST_FUZZ)
  # Fuzz builds only: an instruction budget per engine (ScriptEngineOptions::instructionBudget),
  # so that an endless script loop ends in a RangeError instead of hanging the fuzzer.
  string(APPEND _duk_overrides "int roadnest_script_budget_spent(void* udata);
#define DUK_USE_EXEC_TIMEOUT_CHECK(udata) roadnest_script_budget_spent(udata)
")
endif()
string(REPLACE "${_duk_marker}" "${_duk_overrides}" _duk_config "${_duk_config}")
file(WRITE ${_duk_out}/duk_config.h.new "${_duk_config}")
configure_file(${_duk_out}/duk_config.h.new ${_duk_out}/duk_config.h COPYONLY)

add_library(roadnest_duktape STATIC ${_duk_out}/duktape.c)
set_source_files_properties(${_duk_out}/duktape.c PROPERTIES LANGUAGE CXX COMPILE_OPTIONS "-w")
target_include_directories(roadnest_duktape BEFORE PUBLIC ${_duk_out})
target_link_libraries(roadnest_duktape PUBLIC m)
if(ROADNEST_FUZZ)
  target_compile_definitions(roadnest_duktape PUBLIC ROADNEST_SCRIPT_BUDGET)
endif()
set_target_properties(roadnest_duktape PROPERTIES POSITION_INDEPENDENT_CODE ON)
