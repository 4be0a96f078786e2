# The pictures: generated at build time by picgen. The field and the figures are embedded in the game
# library as Qt resources (":/pictures/<name>.pixels"), stored as they are drawn; the car files and the
# game-over picture are copied into the run folder, where the game opens them by relative paths. The icon is
# embedded in the game executable for the windows (":/icons/<size>.png") and installed in the icon theme.
# SPDX-License-Identifier: GPL-3.0-or-later
set(SPIEL_PICTURE_DIR "${CMAKE_BINARY_DIR}/pictures")

# The embedded pictures' names and the icon's sizes stand in facts/Pictures.h, which the game and picgen
# read; they are taken from there, and a change to it configures again.
set(_spiel_picture_facts "${PROJECT_SOURCE_DIR}/facts/Pictures.h")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_spiel_picture_facts}")
file(STRINGS "${_spiel_picture_facts}" _spiel_resource_lines REGEX "= \":/pictures/[A-Za-z0-9_]+\.pixels\";")
set(_spiel_embedded "")
foreach(line IN LISTS _spiel_resource_lines)
  string(REGEX REPLACE ".*\":/pictures/([A-Za-z0-9_]+)\.pixels\".*" "\\1" name "${line}")
  list(APPEND _spiel_embedded "${name}")
endforeach()
file(STRINGS "${_spiel_picture_facts}" _spiel_icon_line REGEX "kIconSizes\\{[0-9, ]+\\}")
string(REGEX REPLACE ".*kIconSizes\\{([0-9, ]+)\\}.*" "\\1" SPIEL_ICON_SIZES "${_spiel_icon_line}")
string(REPLACE ", " ";" SPIEL_ICON_SIZES "${SPIEL_ICON_SIZES}")
if(NOT _spiel_embedded OR NOT SPIEL_ICON_SIZES MATCHES "^[0-9;]+$")
  message(FATAL_ERROR "facts/Pictures.h: no embedded picture names or icon sizes found")
endif()

# Each embedded picture is written twice: as it is stored (embedded) and as the bitmap it is made from, which
# the tests compare it with.
set(SPIEL_EMBEDDED_PICTURES "")
set(SPIEL_EMBEDDED_BITMAPS "")
foreach(name IN LISTS _spiel_embedded)
  list(APPEND SPIEL_EMBEDDED_PICTURES "${SPIEL_PICTURE_DIR}/embedded/${name}.pixels")
  list(APPEND SPIEL_EMBEDDED_BITMAPS "${SPIEL_PICTURE_DIR}/embedded/${name}.bmp")
endforeach()

# The picture files (GameOver.bmp and the car files, whose names picgen takes from facts/Pictures.h) are
# one output, marked by a stamp, rather than a list written out again here.
set(SPIEL_FILE_PICTURES_STAMP "${SPIEL_PICTURE_DIR}/files.stamp")

set(SPIEL_ICONS "")
foreach(size IN LISTS SPIEL_ICON_SIZES)
  list(APPEND SPIEL_ICONS "${SPIEL_PICTURE_DIR}/icons/${size}.png")
endforeach()

add_custom_command(
  OUTPUT ${SPIEL_EMBEDDED_PICTURES} ${SPIEL_EMBEDDED_BITMAPS} "${SPIEL_FILE_PICTURES_STAMP}" ${SPIEL_ICONS}
  COMMAND picgen "${SPIEL_PICTURE_DIR}"
  COMMAND ${CMAKE_COMMAND} -E touch "${SPIEL_FILE_PICTURES_STAMP}"
  DEPENDS picgen
  COMMENT "Drawing the field, the figures, the picture files and the icon"
  VERBATIM)
add_custom_target(pictures ALL DEPENDS ${SPIEL_EMBEDDED_PICTURES} ${SPIEL_EMBEDDED_BITMAPS} "${SPIEL_FILE_PICTURES_STAMP}"
                                       ${SPIEL_ICONS})

# The run folder keeps highscores.dat across rebuilds; only the pictures in it are refreshed.
set(_spiel_run_stamp "${CMAKE_BINARY_DIR}/run-folder.stamp")
add_custom_command(
  OUTPUT "${_spiel_run_stamp}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${SPIEL_RUN_DIR}"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${SPIEL_PICTURE_DIR}/files" "${SPIEL_RUN_DIR}"
  COMMAND ${CMAKE_COMMAND} -E touch "${_spiel_run_stamp}"
  DEPENDS "${SPIEL_FILE_PICTURES_STAMP}"
  COMMENT "Copying the picture files into ${SPIEL_RUN_DIR}"
  VERBATIM)
add_custom_target(run_folder ALL DEPENDS "${_spiel_run_stamp}")

# spiel_embed_pictures(<target>): the field and the figures as ":/pictures/<name>.pixels".
function(spiel_embed_pictures target)
  set_source_files_properties(${SPIEL_EMBEDDED_PICTURES} PROPERTIES GENERATED TRUE)
  # Stored uncompressed: the game draws and reads the pixels where they lie, in the binary's read-only data.
  qt_add_resources(${target} "embedded_pictures"
    OPTIONS -no-compress
    PREFIX "/pictures"
    BASE "${SPIEL_PICTURE_DIR}/embedded"
    FILES ${SPIEL_EMBEDDED_PICTURES})
  add_dependencies(${target} pictures)
endfunction()

# spiel_embed_icon(<target>): the icon in its sizes as ":/icons/<size>.png".
function(spiel_embed_icon target)
  set_source_files_properties(${SPIEL_ICONS} PROPERTIES GENERATED TRUE)
  qt_add_resources(${target} "embedded_icon"
    PREFIX "/icons"
    BASE "${SPIEL_PICTURE_DIR}/icons"
    FILES ${SPIEL_ICONS})
  add_dependencies(${target} pictures)
endfunction()
