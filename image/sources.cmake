# The image code's sources, for the game's build and for the fuzz build.
# The reader and converter of BMP files, what the fuzzer drives:
set(IMAGE_DECODER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/bitmap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texture.cpp)
# And the lookup of the game's data files, made of the layer's file calls:
set(IMAGE_SOURCES ${IMAGE_DECODER_SOURCES}
  ${CMAKE_CURRENT_LIST_DIR}/data_files.cpp)
