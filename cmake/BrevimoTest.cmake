# brevimo_add_test(<name> SOURCES <files...> LIBS <targets...> [ENV <VAR=value...>])
#
# Every test runs offscreen, in the Fusion style, with a fixed language and time format, so that
# results do not depend on the machine or the person running them.
function(brevimo_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        TIMEOUT 300
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_STYLE_OVERRIDE=Fusion;LANG=en_GB.UTF-8;LC_ALL=;LANGUAGE=;SDL_AUDIODRIVER=dummy;BREVIMO_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;BREVIMO_BIN_DIR=${BREVIMO_OUTPUT_DIR};ASAN_OPTIONS=detect_leaks=0;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/tests/xdg-config;${ARG_ENV}")
endfunction()

# brevimo_add_fuzzer(<name> SOURCES <files...> LIBS <targets...>)
#
# A libFuzzer target fuzz_<what> in <build>/tests/ (only in a build with BREVIMO_FUZZ, which needs
# clang). Its seed corpus is tests/fuzz/corpus/<what>/; scripts/fuzz builds and runs every target
# that has one.
function(brevimo_add_fuzzer name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()
