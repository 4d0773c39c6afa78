# The browser page: quorble_web.js, .wasm and .data (the packaged content) beside our own
# index.html, in this build folder's app/. Included from app/CMakeLists.txt for the web
# game in place of the native executable.
target_link_libraries(qb_app PUBLIC qb_web)

# The bake assets and sound clips are made by native tools, so a native build of the
# bake_models and quorble_sounds targets comes first; this is its content folder.
set(QB_NATIVE_CONTENT_DIR "" CACHE PATH "content/ of a native build that ran bake_models and quorble_sounds")
if(NOT IS_DIRECTORY "${QB_NATIVE_CONTENT_DIR}/bake" OR NOT IS_DIRECTORY "${QB_NATIVE_CONTENT_DIR}/sounds")
  message(FATAL_ERROR "QB_NATIVE_CONTENT_DIR='${QB_NATIVE_CONTENT_DIR}' holds no bake/ and sounds/: build the bake_models "
                      "and quorble_sounds targets natively first and pass their build's content folder (scripts/build-web.sh does both)")
endif()

add_executable(quorble_web WebMain.cpp)
target_link_libraries(quorble_web PRIVATE qb_app)
target_link_options(quorble_web PRIVATE
  # The page compiles the module while the content downloads; a synchronous compile of a
  # module this size is refused on a browser's main thread.
  -sWASM_ASYNC_COMPILATION=1
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  # The page writes the models fetched after the start into the virtual file system.
  -sEXPORTED_RUNTIME_METHODS=FS
  # Our page shows the status lines; emscripten's own shell is not used.
  -sEXIT_RUNTIME=0
  # Only what the game reads at run time: the model sources are the bake step's input.
  "SHELL:--exclude-file *.obj"
  "SHELL:--exclude-file *.mask.png"
  "SHELL:--exclude-file *CMakeLists.txt"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${QB_NATIVE_CONTENT_DIR}/bake@/content/bake"
  "SHELL:--preload-file ${QB_NATIVE_CONTENT_DIR}/sounds@/content/sounds")
# The package is rebuilt when what goes into it changes.
file(GLOB_RECURSE QB_WEB_PACKAGED CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/content/*.json ${CMAKE_SOURCE_DIR}/content/fonts/*
  ${QB_NATIVE_CONTENT_DIR}/bake/*.bake ${QB_NATIVE_CONTENT_DIR}/sounds/*.wav)
set_property(TARGET quorble_web APPEND PROPERTY LINK_DEPENDS ${QB_WEB_PACKAGED})
add_custom_command(TARGET quorble_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html $<TARGET_FILE_DIR:quorble_web>/index.html
  VERBATIM)
