# The pictures: generated at build time by picgen. The field and the figures are embedded in the game
# library as Qt resources (":/pictures/<name>.pixels"), stored as they are drawn; the car files and the
# game-over picture are copied into the run folder, where the game opens them by relative paths. The icon is
# embedded in the game executable for the windows (":/icons/<size>.png") and installed in the icon theme.
# SPDX-License-Identifier: GPL-3.0-or-later
set(SPIEL_PICTURE_DIR "${CMAKE_BINARY_DIR}/pictures")

# The icon's sizes in pixels: picgen draws them, the game's windows get them (":/icons/<size>.png") and the
# install puts them in the icon theme.
set(SPIEL_ICON_SIZES 32 64 128 256)
set(SPIEL_ICONS "")
foreach(size IN LISTS SPIEL_ICON_SIZES)
  list(APPEND SPIEL_ICONS "${SPIEL_PICTURE_DIR}/icons/${size}.png")
endforeach()

# picgen names the pictures (from facts/Pictures.h, which the game reads too) and writes, beside them, the list
# of the embedded ones as rcc reads it (embedded.qrc): the build keeps no list of its own. Everything else it
# writes is one output, marked by a stamp.
set(SPIEL_PICTURES_STAMP "${SPIEL_PICTURE_DIR}/pictures.stamp")
set(SPIEL_EMBEDDED_QRC "${SPIEL_PICTURE_DIR}/embedded.qrc")
add_custom_command(
  OUTPUT "${SPIEL_PICTURES_STAMP}" "${SPIEL_EMBEDDED_QRC}" ${SPIEL_ICONS}
  COMMAND picgen "${SPIEL_PICTURE_DIR}" ${SPIEL_ICON_SIZES}
  COMMAND ${CMAKE_COMMAND} -E touch "${SPIEL_PICTURES_STAMP}"
  DEPENDS picgen
  COMMENT "Drawing the field, the figures, the picture files and the icon"
  VERBATIM)
add_custom_target(pictures ALL DEPENDS "${SPIEL_PICTURES_STAMP}" "${SPIEL_EMBEDDED_QRC}" ${SPIEL_ICONS})

# The embedded pictures, compiled by rcc from picgen's list and stored uncompressed: the game draws and reads
# the pixels where they lie, in the binary's read-only data. An object library, so that its objects go into
# every program that uses them and Qt registers the resources at start.
qt6_add_resources(_spiel_embedded_sources "${SPIEL_EMBEDDED_QRC}" OPTIONS -no-compress)
add_library(spiel_embedded_pictures OBJECT ${_spiel_embedded_sources})
target_link_libraries(spiel_embedded_pictures PRIVATE Qt6::Core)
add_dependencies(spiel_embedded_pictures pictures)

# The run folder keeps highscores.dat across rebuilds; only the pictures in it are refreshed.
set(_spiel_run_stamp "${CMAKE_BINARY_DIR}/run-folder.stamp")
add_custom_command(
  OUTPUT "${_spiel_run_stamp}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${SPIEL_RUN_DIR}"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${SPIEL_PICTURE_DIR}/files" "${SPIEL_RUN_DIR}"
  COMMAND ${CMAKE_COMMAND} -E touch "${_spiel_run_stamp}"
  DEPENDS "${SPIEL_PICTURES_STAMP}"
  COMMENT "Copying the picture files into ${SPIEL_RUN_DIR}"
  VERBATIM)
add_custom_target(run_folder ALL DEPENDS "${_spiel_run_stamp}")

# spiel_embed_pictures(<target>): the field and the figures as ":/pictures/<name>.pixels", for a program or,
# for a static library, for every program that links it.
function(spiel_embed_pictures target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    target_sources(${target} INTERFACE $<TARGET_OBJECTS:spiel_embedded_pictures>)
  else()
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:spiel_embedded_pictures>)
  endif()
  add_dependencies(${target} spiel_embedded_pictures)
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
