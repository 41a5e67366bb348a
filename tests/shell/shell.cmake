# The application object: version text, file types, menu bar, open event.
quillora_qtest(test_app
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AppTest.cpp
  LIBS quillora_app_widgets)

# An installation into a scratch prefix: the program, its icon at every
# size and a menu entry that desktop-file-validate accepts.
add_test(NAME install_desktop_entry
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/install-check
    -P ${CMAKE_CURRENT_LIST_DIR}/InstallCheck.cmake)
quillora_own_home(install_desktop_entry)

# The composition root, built offscreen: each control opens its own window.
# Its clicks and keys come as the window system sends them (Qt's QPA layer);
# the update check at start-up asks the tests' HTTPS server on 127.0.0.1.
quillora_qtest(test_program
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProgramTest.cpp
  LIBS quillora_program_widgets Qt6::GuiPrivate quillora_test_https_server quillora_test_window_manager)
target_include_directories(test_program PRIVATE ${CMAKE_CURRENT_LIST_DIR}/update)
# The start, once more under a window manager, whose focus handling the
# offscreen platform does not have.
quillora_window_manager_test(window_manager.program_start test_program
  startOpensTheWindowAndTheButtonsReachTheirWindows)

# The windows that open in the middle of the main screen or of the window
# they belong to: under a window manager, the settings tab's dialogs, and
# the message boxes, questions and file dialog.
quillora_qtest(test_centred_windows
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CentredWindowsTest.cpp
  LIBS quillora_program_widgets quillora_app_widgets quillora_about_widgets quillora_update_window_widgets
    quillora_shell_dialogs_widgets quillora_test_window_manager)
quillora_window_manager_test(window_manager.centred_dialogs test_centred_windows dialogsOpenWithTheirFramesInTheMiddle)
quillora_window_manager_test(window_manager.centred_boxes test_centred_windows boxesOpenWithTheirFramesInTheMiddle)

# The real program as main() runs it, which previews an EPS once it is open,
# and the tests that end it from outside: by a stop signal, by the X server
# going away.
add_executable(quillora_program_with_eps_preview ${CMAKE_CURRENT_LIST_DIR}/ProgramWithEpsPreview.cpp)
target_link_libraries(quillora_program_with_eps_preview PRIVATE quillora_program_widgets quillora_test_headers)
quillora_gtest(test_program_end
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProgramEndTest.cpp
  LIBS Qt6::Core)
target_compile_definitions(test_program_end PRIVATE
  QUILLORA_PROGRAM_WITH_EPS_PREVIEW="$<TARGET_FILE:quillora_program_with_eps_preview>")
add_dependencies(test_program_end quillora_program_with_eps_preview)
