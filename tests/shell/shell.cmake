# The application object: version text, file types, menu bar, open event.
quillora_qtest(test_app
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AppTest.cpp
  LIBS quillora_app)
