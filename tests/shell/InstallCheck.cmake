# Installs the build into PREFIX (emptied first) and checks what a desktop
# needs of it. Run by ctest: cmake -DBUILD_DIR=… -DPREFIX=… -P InstallCheck.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

set(program "${PREFIX}/bin/pdfquillora")
if(NOT EXISTS "${program}" OR IS_DIRECTORY "${program}")
  message(FATAL_ERROR "no program at ${program}")
endif()
foreach(size 16 22 24 32 48 64 128 256)
  set(icon "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/pdfquillora.png")
  if(NOT EXISTS "${icon}")
    message(FATAL_ERROR "no icon at ${icon}")
  endif()
endforeach()

set(entry "${PREFIX}/share/applications/pdfquillora.desktop")
if(NOT EXISTS "${entry}")
  message(FATAL_ERROR "no menu entry at ${entry}")
endif()
find_program(VALIDATE desktop-file-validate REQUIRED)
execute_process(COMMAND ${VALIDATE} "${entry}" RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT result EQUAL 0 OR report MATCHES "error:")
  message(FATAL_ERROR "desktop-file-validate refuses the entry:\n${report}")
endif()

# What the entry must say: names and comments in both languages, the
# program and icon just installed, its menu categories, and no file types.
file(STRINGS "${entry}" lines)
foreach(wanted "Type=Application" "Name=PDFQuillora" "Name[ja]=PDFQuillora" "Exec=pdfquillora" "Icon=pdfquillora"
               "Categories=Graphics;Publishing;")
  list(FIND lines "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the entry lacks the line ${wanted}")
  endif()
endforeach()
file(READ "${entry}" text)
if(NOT text MATCHES "\nComment=[^\n]+" OR NOT text MATCHES "\nComment\\[ja\\]=[^\n]+")
  message(FATAL_ERROR "the entry needs a Comment in English and in Japanese")
endif()
if(text MATCHES "\nMimeType=")
  message(FATAL_ERROR "the entry must name no MIME types: the program opens no file handed to it")
endif()
