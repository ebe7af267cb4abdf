# The game as a native Windows program, cross-built with mingw-w64 into a
# build folder of its own (make windows). Nothing of platform/ is built: under
# _WIN32 its headers include the system's, and the game links Windows' own
# user32, gdi32, opengl32, glu32 and ddraw. The menu and dialog templates
# reach the program as a resource script that the host build's
# quorvax_resource_script prints from app/resources.cpp; the host build also
# writes the textures. QUORVAX_HOST_BUILD names that build folder.
set(QUORVAX_HOST_BUILD "" CACHE PATH "The Linux build folder, for its generators")
if(NOT QUORVAX_HOST_BUILD)
  message(FATAL_ERROR "QUORVAX_HOST_BUILD must name the Linux build folder (make windows sets it)")
endif()
enable_language(RC)

# A static runtime: the program needs no DLL beyond those Windows ships.
add_link_options(-static -static-libgcc -static-libstdc++ -s)
set(WINDOWS_SYSTEM_LIBS opengl32 glu32 ddraw gdi32 user32 xinput1_4)

# The game's library from the same folders as the Linux build's, without the
# tables and the entry that hand the resources to our layer (app/ leaves
# them out here), since Windows links them in from the resource script and
# calls WinMain itself.
foreach(folder app world render models image)
  add_subdirectory(${folder})
endforeach()
target_include_directories(quorvax_game PUBLIC ${CMAKE_SOURCE_DIR}/platform/include)
target_link_libraries(quorvax_game PUBLIC ${WINDOWS_SYSTEM_LIBS})

# The icon, drawn by the host build's make_icons at the sizes the Linux
# program holds.
set(ICON_FILE ${CMAKE_BINARY_DIR}/icons/quorvax.ico)
add_custom_command(
  OUTPUT ${ICON_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
  COMMAND ${QUORVAX_HOST_BUILD}/make_icons ${CMAKE_BINARY_DIR}/icons 16 24 32 48 64 128 256
  DEPENDS ${QUORVAX_HOST_BUILD}/make_icons
  COMMENT "Drawing the program's icon")
set(RESOURCE_SCRIPT ${CMAKE_BINARY_DIR}/quorvax.rc)
add_custom_command(
  OUTPUT ${RESOURCE_SCRIPT}
  COMMAND ${QUORVAX_HOST_BUILD}/quorvax_resource_script ${ICON_FILE} > ${RESOURCE_SCRIPT}
  DEPENDS ${QUORVAX_HOST_BUILD}/quorvax_resource_script ${ICON_FILE}
  COMMENT "Writing the resource script from the resource tables")
set_source_files_properties(${RESOURCE_SCRIPT} PROPERTIES OBJECT_DEPENDS ${ICON_FILE})
# An object library, so that every program holding the game holds its
# resources too (a static library would drop them: nothing refers to them).
add_library(quorvax_resources OBJECT ${RESOURCE_SCRIPT})

add_executable(quorvax WIN32 $<TARGET_OBJECTS:quorvax_resources>)
target_link_libraries(quorvax PRIVATE quorvax_game)
# WinMain is in the game's library; the linker must look there for it. The
# link map names every piece of the runtime that the link pulls in, which
# the test of THIRD-PARTY-NOTICES.txt reads.
target_link_options(quorvax PRIVATE -Wl,--undefined=WinMain -Wl,-Map=${CMAKE_BINARY_DIR}/quorvax.map)
# The program needs no DLL beyond Windows' own: the libraries above, the C
# runtime and kernel32 that every program has, and the XInput of Windows 8
# and later (not xinput1_3, which came with DirectX's redistributable).
set(WINDOWS_SYSTEM_DLLS kernel32.dll msvcrt.dll user32.dll gdi32.dll opengl32.dll glu32.dll
    ddraw.dll xinput1_4.dll)
add_custom_command(TARGET quorvax POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DPROGRAM=$<TARGET_FILE:quorvax>
          "-DALLOWED=${WINDOWS_SYSTEM_DLLS}" -P ${CMAKE_SOURCE_DIR}/cmake/system_imports.cmake
  COMMENT "Checking that quorvax.exe imports only Windows' own DLLs"
  VERBATIM)

# ---- What the Wine tests run (tests/wine), with the tests ----
if(QUORVAX_BUILD_TESTS)
  # The replay: the game's WinMain under a fixed script, frames saved as PNG.
  add_executable(quorvax_replay tools/test_drivers/replay.cpp $<TARGET_OBJECTS:quorvax_resources>)
  target_include_directories(quorvax_replay SYSTEM PRIVATE /usr/include/stb)
  target_link_libraries(quorvax_replay PRIVATE quorvax_game)
  # The game with the commands its window receives reported (tests/wine).
  add_executable(quorvax_commands tools/test_drivers/watch_commands.cpp $<TARGET_OBJECTS:quorvax_resources>)
  target_link_libraries(quorvax_commands PRIVATE quorvax_game)
  # Windows' queue with a timer under a flood of keys (tools/scripts/key_flood.sh).
  add_executable(quorvax_key_flood tools/measure/key_flood.cpp)
  target_link_libraries(quorvax_key_flood PRIVATE user32)
  # The world and image tests as Windows programs.
  add_subdirectory(tests)
endif()

# ---- The textures and the zip to hand out ----
add_custom_command(
  OUTPUT ${RUN_DIR}/red.bmp ${RUN_DIR}/marble.bmp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${RUN_DIR}
  COMMAND ${QUORVAX_HOST_BUILD}/make_textures ${RUN_DIR}
  DEPENDS ${QUORVAX_HOST_BUILD}/make_textures
  COMMENT "Writing red.bmp and marble.bmp")
add_custom_target(textures ALL DEPENDS ${RUN_DIR}/red.bmp ${RUN_DIR}/marble.bmp)

# The texts with Windows' line ends, as every Windows editor reads them: how
# to play, the licence, and the notices of the runtime linked into the exe.
set(HOW_TO_PLAY ${CMAKE_BINARY_DIR}/how-to-play.txt)
set(LICENSE_TXT ${CMAKE_BINARY_DIR}/LICENSE.txt)
set(NOTICES_TXT ${CMAKE_BINARY_DIR}/THIRD-PARTY-NOTICES.txt)
foreach(text cmake/how-to-play.txt:${HOW_TO_PLAY} LICENSE:${LICENSE_TXT}
             cmake/third-party-notices.txt:${NOTICES_TXT})
  string(REPLACE ":" ";" text ${text})
  list(GET text 0 source)
  list(GET text 1 written)
  file(READ ${CMAKE_SOURCE_DIR}/${source} content)
  string(REPLACE "\n" "\r\n" content "${content}")
  file(WRITE ${written} "${content}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${source})
endforeach()

set(ZIP_DIR ${CMAKE_BINARY_DIR}/zip/quorvax)
set(ZIP_FILE ${CMAKE_BINARY_DIR}/quorvax-windows.zip)
add_custom_command(
  OUTPUT ${ZIP_FILE}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/zip ${ZIP_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZIP_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:quorvax> ${RUN_DIR}/red.bmp
          ${RUN_DIR}/marble.bmp ${ZIP_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${HOW_TO_PLAY} ${LICENSE_TXT} ${NOTICES_TXT} ${ZIP_DIR}
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/zip zip -q -X -r ${ZIP_FILE} quorvax
  DEPENDS quorvax ${RUN_DIR}/red.bmp ${RUN_DIR}/marble.bmp ${HOW_TO_PLAY} ${LICENSE_TXT} ${NOTICES_TXT}
  COMMENT "Packing quorvax-windows.zip")
add_custom_target(windows_zip ALL DEPENDS ${ZIP_FILE})
