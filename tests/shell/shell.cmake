# The application object: version text, file types, menu bar, open event.
quillora_qtest(test_app
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AppTest.cpp
  LIBS quillora_app)

# The composition root, built offscreen: every hook wired.
quillora_qtest(test_program
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProgramTest.cpp
  LIBS quillora_program)
