# The tests of the Windows build, run under Wine by scripts/windows (ctest runs each through
# CMAKE_CROSSCOMPILING_EMULATOR, scripts/wine-run): units that need no D-Bus, PulseAudio or AT-SPI,
# and the Windows files themselves. Included from CMakeLists.txt beside this file, for Windows only.
#
# Not yet here, each for what it assumes of Linux (under Wine they fail only where named; the ones of
# files no one may read need fakes/AsNobody.h for Windows): test_countdown, test_sound_resolution (POSIX separators in the expected paths),
# test_settings_file, test_state_file, test_sound_player (read-only and unreadable files, which bind
# nobody under Wine run as root), test_duration (the system's long time format names its zone),
# test_qt_catalogue (Qt's catalogues in the system's folder), test_display_label (the font's ink),
# test_options_form (a refusal's message box), test_gettext (every case passes; the process does not
# end under Wine).

brevimo_add_test(test_duration_parser SOURCES control/TestDuration.cpp LIBS brevimo_control)
brevimo_add_test(test_command_line SOURCES control/TestCommandLine.cpp LIBS brevimo_control)
brevimo_add_test(test_command_runner
    SOURCES control/TestCommandRunner.cpp fakes/FakeClock.h fakes/FakeCountdownServices.h fakes/FakeCountdownView.h
    LIBS brevimo_control)
# Over a real named pipe.
brevimo_add_test(test_local_channel SOURCES control/TestLocalChannel.cpp LIBS brevimo_channel)
brevimo_add_test(test_mainform SOURCES app/TestMainForm.cpp fakes/FakeAudioLibrary.h LIBS brevimo_app)

# The Windows files.
brevimo_add_test(test_path_syntax_windows SOURCES settings/TestPathSyntaxWindows.cpp LIBS brevimo_settings)
brevimo_add_test(test_shutdown_windows SOURCES sound/TestShutdownWindows.cpp LIBS brevimo_sound)
brevimo_add_test(test_library_loader_windows SOURCES sound/TestLibraryLoaderWindows.cpp LIBS brevimo_sound)
# Wine's own tray, through Qt's Windows plugin: balloons need a real tray.
brevimo_add_test(test_desktop_windows SOURCES desktop/TestDesktopWindows.cpp LIBS brevimo_desktop
    ENV QT_QPA_PLATFORM=windows)
brevimo_add_test(test_tray_text_windows
    SOURCES desktop/TestTrayTextWindows.cpp ${PROJECT_SOURCE_DIR}/desktop/TrayText_win.cpp LIBS Qt6::Core)
target_include_directories(test_tray_text_windows PRIVATE ${PROJECT_SOURCE_DIR})
brevimo_add_test(test_friendly_name_windows
    SOURCES app/TestFriendlyNameWindows.cpp ${PROJECT_SOURCE_DIR}/app/platform/FriendlyName_win.cpp
    LIBS brevimo_common advapi32)
