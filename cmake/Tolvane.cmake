# Shared build rules for the project's own targets.

set(TOLVANE_WARNINGS -Wall -Wextra -Wshadow -Wsuggest-override -Werror)

# Precompiled headers, made once and reused by every target of ours: parsing Qt (and, for the tests,
# GoogleTest and QtTest) once instead of in every file is most of what keeps a cold build short. The engine's
# has no Qt Widgets, so an engine file that reaches for a widget fails to compile; the program's adds the
# common widgets for the window libraries.
set(TOLVANE_ENGINE_PCH_HEADERS
  <QtCore/QString> <QtCore/QStringList> <QtCore/QByteArray> <QtCore/QDate> <QtCore/QDateTime>
  <QtCore/QVariant> <QtCore/QVector> <QtCore/QHash> <QtCore/QDir> <QtCore/QFile> <QtCore/QFileInfo>
  <QtCore/QObject> <QtCore/QTimer> <QtCore/QElapsedTimer> <QtCore/QPointer>
  <QtSql/QSqlDatabase> <QtSql/QSqlQuery> <QtSql/QSqlError>
  <string> <vector> <memory> <optional> <functional> <cstdint>)
set(TOLVANE_PCH_HEADERS ${TOLVANE_ENGINE_PCH_HEADERS}
  <QtWidgets/QWidget> <QtWidgets/QApplication> <QtWidgets/QLabel> <QtWidgets/QLineEdit>
  <QtWidgets/QPushButton> <QtWidgets/QComboBox> <QtWidgets/QCheckBox> <QtWidgets/QRadioButton>
  <QtWidgets/QGroupBox> <QtWidgets/QTabWidget> <QtWidgets/QTreeWidget> <QtWidgets/QHeaderView>
  <QtWidgets/QBoxLayout> <QtWidgets/QGridLayout>)

add_library(tolvane_engine_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(tolvane_engine_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Sql)
target_precompile_headers(tolvane_engine_pch PRIVATE ${TOLVANE_ENGINE_PCH_HEADERS})
target_compile_options(tolvane_engine_pch PRIVATE ${TOLVANE_WARNINGS})

add_library(tolvane_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(tolvane_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql)
target_precompile_headers(tolvane_pch PRIVATE ${TOLVANE_PCH_HEADERS})
target_compile_options(tolvane_pch PRIVATE ${TOLVANE_WARNINGS})

# A target reusing one must compile with the same Qt definitions, so it links the same Qt modules.
function(tolvane_use_pch target)
  target_precompile_headers(${target} REUSE_FROM tolvane_pch)
  target_link_libraries(${target} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql)
endfunction()

function(tolvane_use_engine_pch target)
  target_precompile_headers(${target} REUSE_FROM tolvane_engine_pch)
  target_link_libraries(${target} PRIVATE Qt6::Core Qt6::Gui Qt6::Sql)
endfunction()

# The tests' own: the same headers, the test frameworks and the few Qt headers only tests use. QtTest looks at
# which Qt modules are linked, so every test target links the same ones.
function(tolvane_add_test_pch)
  # QtTest without its per-folder QT_TESTCASE_BUILDDIR definition, which would make one shared header
  # unusable in every other folder.
  add_library(tolvane_qttest INTERFACE)
  target_include_directories(tolvane_qttest INTERFACE $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_libraries(tolvane_qttest INTERFACE $<LINK_ONLY:Qt6::Test>)
  add_library(tolvane_test_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(tolvane_test_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::Network Qt6::PrintSupport tolvane_qttest
    GTest::gtest GTest::gmock)
  target_precompile_headers(tolvane_test_pch PRIVATE ${TOLVANE_PCH_HEADERS}
    <QtCore/QProcess> <QtCore/QTemporaryDir> <QtTest/QTest> <QtTest/QSignalSpy>
    <gtest/gtest.h> <gmock/gmock.h>)
  target_compile_options(tolvane_test_pch PRIVATE ${TOLVANE_WARNINGS} ${TOLVANE_TEST_OPTIMISATION})
endfunction()

# Qt's plugins open libraries with thread-local storage at run time (print support the CUPS library, the JPEG
# image format libjpeg), and GCC 12's LeakSanitizer misreads the storage of a library opened that way and
# crashes at exit ("Tracer caught signal 11"), whether it does depending on the program's layout. Linked from
# the start, their storage is of the ordinary kind.
set(TOLVANE_PLUGIN_TLS_LIBRARIES "")
if(TOLVANE_SANITIZE)
  find_library(TOLVANE_CUPS_LIBRARY NAMES cups libcups.so.2)
  find_library(TOLVANE_JPEG_LIBRARY NAMES libjpeg.so.62 jpeg)
  foreach(library TOLVANE_CUPS_LIBRARY TOLVANE_JPEG_LIBRARY)
    if(${library})
      list(APPEND TOLVANE_PLUGIN_TLS_LIBRARIES ${${library}})
    endif()
  endforeach()
endif()

function(tolvane_use_test_pch target)
  target_precompile_headers(${target} REUSE_FROM tolvane_test_pch)
  target_compile_options(${target} PRIVATE ${TOLVANE_TEST_OPTIMISATION})
  if(TOLVANE_PLUGIN_TLS_LIBRARIES)
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL "EXECUTABLE")
      target_link_options(${target} PRIVATE -Wl,--push-state,--no-as-needed ${TOLVANE_PLUGIN_TLS_LIBRARIES}
        -Wl,--pop-state)
    endif()
  endif()
  target_link_libraries(${target} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::Network Qt6::PrintSupport tolvane_qttest
    GTest::gtest GTest::gmock)
endfunction()

# Library files compiled in batches of sixteen: loading a precompiled header costs a file seconds, whatever the
# file holds, so fewer, larger compilations halve a library's cold build. File-local names must therefore
# be unique in their folder. (Test files are batched too: see tolvane_test_batches.)
function(tolvane_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
endfunction()

# tolvane_library(<name> [ENGINE] [DEPS <targets>...])
# A static library of every .cpp/.h in the calling folder. ENGINE: a library below the windows, which may
# neither include a widget header nor link Qt Widgets (tolvane_check_engine_line holds it to that).
function(tolvane_library name)
  cmake_parse_arguments(ARG "ENGINE" "" "DEPS" ${ARGN})
  if(ARG_ENGINE)
    set_property(GLOBAL APPEND PROPERTY TOLVANE_ENGINE_TARGETS ${name})
    set_property(GLOBAL APPEND PROPERTY TOLVANE_ENGINE_FOLDERS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs} ${hdrs})
  tolvane_unity(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_options(${name} PRIVATE ${TOLVANE_WARNINGS})
  if(ARG_ENGINE)
    tolvane_use_engine_pch(${name})
  else()
    tolvane_use_pch(${name})
  endif()
endfunction()

# The engine line, held at configure time: no engine library links Qt Widgets, directly or through a
# library of ours (Qt's own modules are not followed: Qt PrintSupport brings Widgets with it, and printing
# is the engine's).
function(tolvane_engine_link_closure target out_var)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(imported ${t} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${t} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${t} LINK_LIBRARIES)
    endif()
    if(links)
      foreach(l IN LISTS links)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
        list(APPEND todo ${l})
      endforeach()
    endif()
  endwhile()
  set(${out_var} ${seen} PARENT_SCOPE)
endfunction()

function(tolvane_check_engine_line)
  get_property(targets GLOBAL PROPERTY TOLVANE_ENGINE_TARGETS)
  foreach(t IN LISTS targets)
    tolvane_engine_link_closure(${t} closure)
    if("Qt6::Widgets" IN_LIST closure)
      message(FATAL_ERROR "${t} is an engine library but links Qt Widgets (through: ${closure})")
    endif()
  endforeach()
  if(NOT TOLVANE_TESTS)
    return()
  endif()
  # The include side, as a test: every engine folder's files against the widget headers.
  get_property(folders GLOBAL PROPERTY TOLVANE_ENGINE_FOLDERS)
  get_target_property(qt_dirs Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
  set(widgets_dir "")
  foreach(d IN LISTS qt_dirs)
    if(d MATCHES "QtWidgets$")
      set(widgets_dir "${d}")
    endif()
  endforeach()
  string(REPLACE ";" "|" folders_arg "${folders}")
  add_test(NAME engine_line_includes
    COMMAND ${CMAKE_COMMAND} "-DSOURCE_DIR=${CMAKE_SOURCE_DIR}" "-DFOLDERS=${folders_arg}"
      "-DWIDGETS_DIR=${widgets_dir}" -P ${CMAKE_SOURCE_DIR}/cmake/CheckEngineIncludes.cmake)
  # The check itself must see a widget include, or it proves nothing.
  add_test(NAME engine_line_includes_catches
    COMMAND ${CMAKE_COMMAND} "-DSOURCE_DIR=${CMAKE_SOURCE_DIR}"
      "-DFOLDERS=${CMAKE_SOURCE_DIR}/tests/engineline/widgety" "-DWIDGETS_DIR=${widgets_dir}"
      -P ${CMAKE_SOURCE_DIR}/cmake/CheckEngineIncludes.cmake)
  set_tests_properties(engine_line_includes_catches PROPERTIES PASS_REGULAR_EXPRESSION
    "Widgety.h: #include \"platform/ui/Form.h\".*Widgety.h: #include <QLineEdit>.*Widgety.h: #include <QtWidgets/QWidget>")
endfunction()

# Test files compiled in batches, as library files are (see TestBatch.cmake for how each keeps its own
# names). A file stays on its own when batching would change it: a file that is not a test (a fixture's
# definitions belong to the namespaces its header declares), one with a Qt object (moc includes), or one that
# opens a namespace a header of its folder or of the shared fixture also opens.
set(TOLVANE_TEST_BATCH_SIZE 16 CACHE STRING "Test files compiled together in one batch")
function(tolvane_test_batches srcs_var)
  file(GLOB headers ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_SOURCE_DIR}/tests/support/*.h)
  set(shared_namespaces "")
  foreach(h IN LISTS headers)
    file(STRINGS "${h}" opens REGEX "^namespace [A-Za-z_:]+")
    foreach(o IN LISTS opens)
      string(REGEX REPLACE "^namespace ([A-Za-z_:]+).*" "\\1" o "${o}")
      list(APPEND shared_namespaces "${o}")
    endforeach()
  endforeach()
  set(alone "")
  set(batchable "")
  foreach(src IN LISTS ${srcs_var})
    set(ok FALSE)
    if(src MATCHES "Test\\.cpp$")
      set(ok TRUE)
      file(STRINGS "${src}" guards REGEX "Q_OBJECT|\\.moc\"")
      if(guards)
        set(ok FALSE)
      endif()
      file(STRINGS "${src}" opens REGEX "^namespace [A-Za-z_:]+ *\\{")
      foreach(o IN LISTS opens)
        string(REGEX REPLACE "^namespace ([A-Za-z_:]+).*" "\\1" o "${o}")
        if(o IN_LIST shared_namespaces)
          set(ok FALSE)
        endif()
      endforeach()
    endif()
    if(ok)
      list(APPEND batchable "${src}")
    else()
      list(APPEND alone "${src}")
    endif()
  endforeach()
  list(LENGTH batchable count)
  set(index 0)
  set(batch "")
  set(out_list ${alone})
  foreach(src IN LISTS batchable)
    list(APPEND batch "${src}")
    math(EXPR index "${index} + 1")
    list(LENGTH batch in_batch)
    if(in_batch EQUAL TOLVANE_TEST_BATCH_SIZE OR index EQUAL count)
      math(EXPR n "(${index} - 1) / ${TOLVANE_TEST_BATCH_SIZE}")
      set(out "${CMAKE_CURRENT_BINARY_DIR}/test_batch_${n}.cpp")
      add_custom_command(OUTPUT "${out}"
        COMMAND ${CMAKE_COMMAND} "-DOUT=${out}" "-DMEMBERS=${batch}" -P ${CMAKE_SOURCE_DIR}/cmake/TestBatch.cmake
        DEPENDS ${batch} ${CMAKE_SOURCE_DIR}/cmake/TestBatch.cmake
        COMMENT "Batching test files into test_batch_${n}.cpp" VERBATIM)
      list(APPEND out_list "${out}")
      foreach(member IN LISTS batch)
        list(APPEND out_list "${member}")
        set_source_files_properties("${member}" PROPERTIES HEADER_FILE_ONLY ON)
      endforeach()
      set(batch "")
    endif()
  endforeach()
  set(${srcs_var} ${out_list} PARENT_SCOPE)
endfunction()

# tolvane_test(<name> [DEPS <targets>...] [SERVER])
# One test program of every .cpp in the calling folder, registered with ctest in shards. SERVER registers
# it again as <name>.server.<n>of<shards>, every test on the test database server (TOLVANE_TEST_LEG) but
# the suites of what only a data folder of SQLite files has, each named <Something>InAFolder, which that
# leg leaves out. Without a server (TOLVANE_TEST_SERVER unset) the server leg is skipped.
set(TOLVANE_TEST_SHARDS 4 CACHE STRING "Processes each test program is split over")
# Every shard is given the time its slowest share takes on a busy 2-core machine, with room: under that load
# shards of five programs passed 300 s in a clean run, and one of the period routines' fault sweeps 549 s.
set(TOLVANE_TEST_SHARD_TIMEOUT 1200 CACHE STRING "Seconds each test shard may run")
function(tolvane_test name)
  cmake_parse_arguments(ARG "SERVER" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT srcs)
    return()
  endif()
  tolvane_test_batches(srcs)
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE tolvane_test_support ${ARG_DEPS} GTest::gtest GTest::gmock)
  # GCC takes a batched file for a header and warns that a test deriving from a fixture in its anonymous
  # namespace has internal linkage, which is what a file-local fixture is meant to have.
  target_compile_options(${name} PRIVATE ${TOLVANE_WARNINGS} -Wno-subobject-linkage)
  target_compile_definitions(${name} PRIVATE TOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  tolvane_use_test_pch(${name})
  # A few processes per program, each running a share of its tests: a process per test would spend more
  # time starting than testing, one per program would leave cores idle behind the largest program. Tests
  # therefore share a process and must leave nothing behind (the fixture resets the process state).
  # One test: <program> --gtest_filter=Suite.Test.
  math(EXPR last "${TOLVANE_TEST_SHARDS} - 1")
  foreach(i RANGE ${last})
    math(EXPR n "${i} + 1")
    add_test(NAME ${name}.${n}of${TOLVANE_TEST_SHARDS} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name}.${n}of${TOLVANE_TEST_SHARDS} PROPERTIES TIMEOUT ${TOLVANE_TEST_SHARD_TIMEOUT}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${TOLVANE_TEST_SHARDS};GTEST_SHARD_INDEX=${i}")
    if(ARG_SERVER)
      set(filter "--gtest_filter=-*InAFolder.*")
      set(server_test ${name}.server.${n}of${TOLVANE_TEST_SHARDS})
      add_test(NAME ${server_test} COMMAND ${name} --gtest_brief=1 ${filter})
      set_tests_properties(${server_test} PROPERTIES TIMEOUT ${TOLVANE_TEST_SHARD_TIMEOUT} SKIP_RETURN_CODE 77
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TOLVANE_TEST_LEG=server;GTEST_TOTAL_SHARDS=${TOLVANE_TEST_SHARDS};GTEST_SHARD_INDEX=${i}")
    endif()
  endforeach()
endfunction()
