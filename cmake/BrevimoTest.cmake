# brevimo_add_test(<name> SOURCES <files...> LIBS <targets...> [LOCALE <locale>] [ENV <VAR=value...>])
#
# Every test runs offscreen, in the Fusion style, with a fixed locale, so that results do not depend
# on the machine or the person running them. The locale (en_GB.UTF-8 unless LOCALE says otherwise)
# is pinned whole: LANG, from which the program takes its language, and LC_ALL, which outranks every
# LC_* variable of the caller (LC_TIME decides QLocale's time format, LC_MESSAGES its UI languages).
# The locale need not be installed: Qt and the program read the names, not the system's tables
# (Wine does read them: see brevimo_wine_locale). Under Wine the QT_ variables do not reach the
# Windows program: the Windows tests run on Qt's windows platform in the native style
# (tests/Windows.cmake).
#
# Under the sanitizers, leaks are reported; tests/lsan.supp holds the few leaks of the libraries. Qt is
# built without frame pointers, so only the slow unwinder sees the Qt frames that the suppressions
# name (and that a report needs).
function(brevimo_add_test name)
    cmake_parse_arguments(ARG "" "LOCALE" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    brevimo_add_test_run(${name} TARGET ${name} LOCALE "${ARG_LOCALE}" ENV ${ARG_ENV})
endfunction()

# brevimo_add_test_run(<name> TARGET <test executable> [LOCALE <locale>] [ENV <VAR=value...>] [TIMEOUT <s>])
#
# One more run of a test program, under another locale or environment. Besides its usual output, each
# run writes Qt Test's report to <build>/tests/results/<name>.txt, where scripts/test finds the cases
# that were skipped: ctest counts a skip as a pass.
function(brevimo_add_test_run name)
    cmake_parse_arguments(ARG "" "TARGET;LOCALE;TIMEOUT" "ENV" ${ARGN})
    if(NOT ARG_LOCALE)
        set(ARG_LOCALE en_GB.UTF-8)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    set(wine_env)
    if(WIN32)
        brevimo_wine_locale(${ARG_LOCALE})
        set(wine_env "LOCPATH=${CMAKE_BINARY_DIR}/tests/locales;")
    endif()
    set(results ${CMAKE_BINARY_DIR}/tests/results)
    file(MAKE_DIRECTORY ${results})
    add_test(NAME ${name} COMMAND ${ARG_TARGET} -o -,txt -o ${results}/${name}.txt,txt)
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_STYLE_OVERRIDE=Fusion;LANG=${ARG_LOCALE};LC_ALL=${ARG_LOCALE};LANGUAGE=;SDL_AUDIODRIVER=dummy;BREVIMO_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;BREVIMO_BIN_DIR=${BREVIMO_OUTPUT_DIR};ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/tests/xdg-config;${wine_env}${ARG_ENV}")
    # Wine keeps one Windows locale per prefix, in the registry, and a process of another locale
    # rewrites it as it starts: a run of its own locale must not share the prefix with others.
    if(WIN32 AND NOT ARG_LOCALE STREQUAL "en_GB.UTF-8")
        set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
    endif()
endfunction()

# brevimo_wine_locale(<locale>)
#
# Wine takes the charset of its file names and the Windows locale from the Unix locale, which must
# be installed for that: without it, names outside ASCII cannot be made and the Windows locale is
# not the one asked for. The locales of the Windows tests are compiled into <build>/tests/locales,
# once, and reach Wine through LOCPATH; the machine's own locales stay as they are.
function(brevimo_wine_locale locale)
    set(dir ${CMAKE_BINARY_DIR}/tests/locales/${locale})
    if(EXISTS ${dir}/LC_CTYPE)
        return()
    endif()
    find_program(LOCALEDEF localedef REQUIRED)
    string(REGEX MATCH "^[^.]+" name ${locale})
    string(REGEX REPLACE "^[^.]+\\.?" "" charset ${locale})
    if(NOT charset)
        set(charset UTF-8)
    endif()
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/tests/locales)
    execute_process(COMMAND ${LOCALEDEF} -i ${name} -f ${charset} ${dir} RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT EXISTS ${dir}/LC_CTYPE)
        message(FATAL_ERROR "localedef could not compile ${locale} for Wine (status ${status})")
    endif()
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
