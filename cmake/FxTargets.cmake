# Shared helpers: one static library per folder, one test executable per folder.

set(FX_WARNINGS -Wall -Wextra)

# Qt's moc step only reruns for the files it read last time; when the globbed file list of a
# target changes, drop its stamp so that an incremental build also mocs the new files.
function(fx_refresh_autogen name files)
  string(SHA1 hash "${files}")
  if(NOT "${hash}" STREQUAL "${FX_AUTOGEN_FILES_${name}}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
    set(FX_AUTOGEN_FILES_${name} "${hash}" CACHE INTERNAL "")
  endif()
endfunction()

# fx_library(<name> [QT] [DEPS <targets>...])
# Builds every *.cpp in the calling folder (minus main.cpp) into a static library.
# A folder with headers only becomes an interface library.
function(fx_library name)
  cmake_parse_arguments(ARG "QT" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${ex}$")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_compile_options(${name} PRIVATE ${FX_WARNINGS})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(ARG_QT)
      set_target_properties(${name} PROPERTIES AUTOMOC ON)
      fx_refresh_autogen(${name} "${sources};${headers}")
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# fx_test(<name> [QTMAIN] [DEPS <targets>...])
# One GoogleTest executable from every *.cpp of the calling folder; each test runs
# with the offscreen Qt platform so that widget tests need no display. QTMAIN gives
# the executable a main that creates a QApplication first.
function(fx_test name)
  cmake_parse_arguments(ARG "QTMAIN" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  fx_refresh_autogen(${name} "${sources}")
  set_target_properties(${name} PROPERTIES AUTOMOC ON RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_options(${name} PRIVATE ${FX_WARNINGS})
  target_compile_definitions(${name} PRIVATE FX_BIN_DIR="${FX_BIN_DIR}" FX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # The shared test aids, such as the one deadline wait (FxWaitFor.h).
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock Threads::Threads)
  if(ARG_QTMAIN)
    target_link_libraries(${name} PRIVATE fx_testmain)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

include(GoogleTest)
