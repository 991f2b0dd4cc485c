# The tests of the Windows build, run under Wine by scripts/windows (ctest runs each through
# CMAKE_CROSSCOMPILING_EMULATOR, scripts/wine-run): the units that need no D-Bus, PulseAudio or
# AT-SPI, declared for both builds in CMakeLists.txt beside this file, what Windows needs said of
# them, and the Windows files themselves. Included from that file, for Windows only.
#
# Wine passes no QT_ variable on to a Windows program: whatever BrevimoTest.cmake sets, these run on
# Qt's windows platform, in Wine's fonts through GDI and the native style (windowsvista), as the
# program does. Qt finds its plugins in the kit, from where its DLLs are.
#
# Where a case needs what only POSIX has, it is compiled for POSIX only, with its reason beside it:
# files unreadable to their owner and read-only folders (Wine, run as root, lets root do anything,
# and Windows' read-only attribute keeps nothing out of a folder; fakes/AsNobody.h), a file's mode
# bits, symbolic links. A file that cannot be read is, on Windows, one that another handle holds
# without sharing (fakes/Unreadable.h).

# Their cases hold the keyboard focus, which the window of a test beside it on the shared display takes.
set_tests_properties(test_display_label test_time_entry PROPERTIES RUN_SERIAL TRUE)
# Their alarm dialogs and options dialogs take the activation that the options dialog's cases wait for.
set_tests_properties(test_alarm_window test_alarm_options PROPERTIES RUN_SERIAL TRUE)

# Qt's catalogues where the portable folder has them: the host's qtbase_<language>.qm (else the two
# letters') for each of the program's languages in translations/, beside the program and a qt.conf of
# Prefix=. (scripts/windows, make_portable). Its Plugins line keeps the kit's plugins in reach.
set(BREVIMO_HOST_QT_TRANSLATIONS /usr/share/qt6/translations CACHE PATH "The host's Qt catalogues")
set(qt_catalogue_dir ${CMAKE_BINARY_DIR}/tests/qt-catalogue)
set_target_properties(test_qt_catalogue PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${qt_catalogue_dir})
file(GENERATE OUTPUT ${qt_catalogue_dir}/qt.conf
    CONTENT "[Paths]\nPrefix=.\nPlugins=Z:$<TARGET_FILE_DIR:Qt6::QWindowsIntegrationPlugin>/..\n")
set(qt_catalogues)
foreach(lang IN LISTS BREVIMO_LANGUAGES)
    string(SUBSTRING ${lang} 0 2 two)
    foreach(name ${lang} ${two})
        set(qm ${BREVIMO_HOST_QT_TRANSLATIONS}/qtbase_${name}.qm)
        if(EXISTS ${qm})
            add_custom_command(OUTPUT ${qt_catalogue_dir}/translations/qtbase_${name}.qm
                COMMAND ${CMAKE_COMMAND} -E copy ${qm} ${qt_catalogue_dir}/translations/qtbase_${name}.qm
                DEPENDS ${qm} VERBATIM)
            list(APPEND qt_catalogues ${qt_catalogue_dir}/translations/qtbase_${name}.qm)
            break()
        endif()
    endforeach()
endforeach()
if(NOT qt_catalogues)
    message(FATAL_ERROR "No Qt catalogue of the program's languages in ${BREVIMO_HOST_QT_TRANSLATIONS}")
endif()
add_custom_target(qt_catalogues_beside_test DEPENDS ${qt_catalogues})
add_dependencies(test_qt_catalogue qt_catalogues_beside_test)

# The Windows files.
brevimo_add_test(test_path_syntax_windows SOURCES settings/TestPathSyntaxWindows.cpp LIBS brevimo_settings)
brevimo_add_test(test_shutdown_windows SOURCES system/TestShutdownWindows.cpp LIBS brevimo_system)
brevimo_add_test(test_library_loader_windows SOURCES sound/TestLibraryLoaderWindows.cpp LIBS brevimo_sound)
# Balloons need a real tray: Wine's own, through Qt's windows platform.
brevimo_add_test(test_desktop_windows SOURCES desktop/TestDesktopWindows.cpp LIBS brevimo_desktop)
brevimo_add_test(test_tray_text_windows
    SOURCES desktop/TestTrayTextWindows.cpp ${PROJECT_SOURCE_DIR}/desktop/TrayText_win.cpp LIBS Qt6::Core)
target_include_directories(test_tray_text_windows PRIVATE ${PROJECT_SOURCE_DIR})
# A window's task-bar button, with a stand-in for the shell's object.
brevimo_add_test(test_taskbar_button_windows SOURCES app/TestTaskbarButtonWindows.cpp LIBS brevimo_app uuid)
brevimo_add_test(test_friendly_name_windows
    SOURCES app/TestFriendlyNameWindows.cpp ${PROJECT_SOURCE_DIR}/app/platform/FriendlyName_win.cpp
    LIBS brevimo_common advapi32)

# Every case opens the dialog on the real window: four and a half minutes under Wine.
set_tests_properties(test_options_form PROPERTIES TIMEOUT 900)
