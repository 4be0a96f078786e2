# cmake -D MANIFEST=<install_manifest.txt> -D FOLDERS=<install_folders.txt> -D PICTURES=<pictures folder below
# the prefix> -P Uninstall.cmake: removes what the installs from this build made: the launcher's links to
# the installed pictures, the files, and the folders, those that are left empty.
# SPDX-License-Identifier: GPL-3.0-or-later
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} is missing (nothing was installed from this build).")
endif()
file(STRINGS "${MANIFEST}" files)
list(TRANSFORM files PREPEND "$ENV{DESTDIR}")

# The launcher's links in the folder above the pictures, which is the player's own folder when the prefix
# is ~/.local: an entry named as an installed picture that is a link leading to it. Removed while the
# pictures are still there to compare with.
set(links "")
foreach(file IN LISTS files)
  string(FIND "${file}" "/${PICTURES}/" at REVERSE)
  if(at LESS 0)
    continue()
  endif()
  string(LENGTH "/${PICTURES}/" length)
  math(EXPR after "${at} + ${length}")
  string(SUBSTRING "${file}" 0 ${at} base)
  string(SUBSTRING "${file}" ${after} -1 inside)
  string(REGEX REPLACE "/.*" "" entry "${inside}")
  get_filename_component(above "${base}/${PICTURES}" DIRECTORY)
  list(APPEND links "${above}/${entry}|${base}/${PICTURES}/${entry}")
endforeach()
list(REMOVE_DUPLICATES links)
foreach(pair IN LISTS links)
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 link)
  list(GET pair 1 picture)
  if(IS_SYMLINK "${link}" AND EXISTS "${picture}")
    file(REAL_PATH "${link}" leads_to)
    file(REAL_PATH "${picture}" installed)
    if(leads_to STREQUAL installed)
      message(STATUS "Removing the link ${link}")
      file(REMOVE "${link}")
    endif()
  endif()
endforeach()

foreach(file IN LISTS files)
  if(IS_SYMLINK "${file}" OR EXISTS "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  else()
    message(STATUS "Already gone: ${file}")
  endif()
endforeach()

# The folders the installs made (install_folders.txt), the deepest first; rmdir leaves one that still holds
# anything, such as the player's folder with the highscores.
if(EXISTS "${FOLDERS}")
  file(STRINGS "${FOLDERS}" folders)
  list(SORT folders ORDER DESCENDING)
  foreach(folder IN LISTS folders)
    if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
      execute_process(COMMAND rmdir -- "${folder}" RESULT_VARIABLE kept OUTPUT_QUIET ERROR_QUIET)
      if(NOT kept)
        message(STATUS "Removing ${folder}/")
      endif()
    endif()
  endforeach()
  file(REMOVE "${FOLDERS}")
endif()
