# The tests of the Windows build, run under Wine by scripts/windows (ctest runs each through
# CMAKE_CROSSCOMPILING_EMULATOR, scripts/wine-run): units that need no D-Bus, PulseAudio or AT-SPI,
# and the Windows files themselves. Included from CMakeLists.txt beside this file, for Windows only.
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

brevimo_add_test(test_duration_parser SOURCES control/TestDuration.cpp LIBS brevimo_control)
brevimo_add_test(test_command_line SOURCES control/TestCommandLine.cpp LIBS brevimo_control)
brevimo_add_test(test_command_runner
    SOURCES control/TestCommandRunner.cpp fakes/FakeClock.h fakes/FakeCountdownServices.h fakes/FakeCountdownView.h
    LIBS brevimo_control)
# Over a real named pipe.
brevimo_add_test(test_local_channel SOURCES control/TestLocalChannel.cpp LIBS brevimo_channel)
brevimo_add_test(test_mainform SOURCES app/TestMainForm.cpp fakes/FakeAudioLibrary.h LIBS brevimo_app)
# Its cases hold the keyboard focus, which the window of a test beside it on the shared display takes.
brevimo_add_test(test_display_label SOURCES app/TestDisplayLabel.cpp LIBS brevimo_app)
set_tests_properties(test_display_label PROPERTIES RUN_SERIAL TRUE)
brevimo_add_test(test_countdown
    SOURCES countdown/TestCountdownController.cpp fakes/FakeCountdownView.h fakes/FakeCountdownServices.h
            fakes/Paths.h
    LIBS brevimo_countdown)
brevimo_add_test(test_settings_file SOURCES settings/TestSettingsFile.cpp LIBS brevimo_settings)
brevimo_add_test(test_state_file SOURCES settings/TestStateFile.cpp LIBS brevimo_settings)
brevimo_add_test(test_sound_resolution SOURCES settings/TestSoundResolution.cpp fakes/Paths.h LIBS brevimo_settings)
brevimo_add_test(test_gettext SOURCES common/TestGettext.cpp LIBS brevimo_common Qt6::Widgets)
add_dependencies(test_gettext sample_catalogues)
target_compile_definitions(test_gettext PRIVATE BREVIMO_TEST_MO_DIR="${sample_mo_dir}")
# The same durations under a 24-hour and a 12-hour locale, as on Linux.
# Qt's catalogues where the portable folder has them: the host's qtbase_<language>.qm (else the two
# letters') for each of the program's languages in translations/, beside the program and a qt.conf of
# Prefix=. (scripts/windows, make_portable). Its Plugins line keeps the kit's plugins in reach.
set(BREVIMO_HOST_QT_TRANSLATIONS /usr/share/qt6/translations CACHE PATH "The host's Qt catalogues")
set(qt_catalogue_dir ${CMAKE_BINARY_DIR}/tests/qt-catalogue)
brevimo_add_test(test_qt_catalogue SOURCES common/TestQtCatalogue.cpp LIBS brevimo_common Qt6::Widgets)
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
brevimo_add_test(test_duration SOURCES common/TestDurationText.cpp LIBS brevimo_common ENV BREVIMO_TEST_CLOCK=24)
brevimo_add_test_run(test_duration_12h TARGET test_duration LOCALE en_US.UTF-8 ENV BREVIMO_TEST_CLOCK=12)
# Over the fake audio library: SDL is not loaded.
brevimo_add_test(test_sound_player
    SOURCES sound/TestSoundPlayer.cpp fakes/FakeAudioLibrary.h fakes/FakeSoundHost.h fakes/Unreadable.h
    LIBS brevimo_sound)

# The Windows files.
brevimo_add_test(test_path_syntax_windows SOURCES settings/TestPathSyntaxWindows.cpp LIBS brevimo_settings)
brevimo_add_test(test_shutdown_windows SOURCES sound/TestShutdownWindows.cpp LIBS brevimo_sound)
brevimo_add_test(test_library_loader_windows SOURCES sound/TestLibraryLoaderWindows.cpp LIBS brevimo_sound)
# Balloons need a real tray: Wine's own, through Qt's windows platform.
brevimo_add_test(test_desktop_windows SOURCES desktop/TestDesktopWindows.cpp LIBS brevimo_desktop)
brevimo_add_test(test_tray_text_windows
    SOURCES desktop/TestTrayTextWindows.cpp ${PROJECT_SOURCE_DIR}/desktop/TrayText_win.cpp LIBS Qt6::Core)
target_include_directories(test_tray_text_windows PRIVATE ${PROJECT_SOURCE_DIR})
brevimo_add_test(test_friendly_name_windows
    SOURCES app/TestFriendlyNameWindows.cpp ${PROJECT_SOURCE_DIR}/app/platform/FriendlyName_win.cpp
    LIBS brevimo_common advapi32)

# Every case opens the dialog on the real window: four and a half minutes under Wine.
brevimo_add_test(test_options_form
    SOURCES settings/TestOptionsForm.cpp fakes/FakeAudioLibrary.h fakes/FakeFileChooser.h fakes/Paths.h
    LIBS brevimo_app)
set_tests_properties(test_options_form PROPERTIES TIMEOUT 900)
