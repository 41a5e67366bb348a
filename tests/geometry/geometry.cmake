quillora_gtest(test_geometry
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GeometryTest.cpp
  LIBS quillora_geometry)
