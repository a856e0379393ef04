# The browser edition, built with emscripten (emcmake cmake -DTALX1_WEB=ON):
#  - talx1.html and talx1-uk.html: one self-contained page per edition (HTML,
#    JavaScript, WebAssembly and the program's data files in one file), the
#    program waiting for browser events through Asyncify, no threads;
#  - talx1-replay.js and talx1-replay-uk.js: the replay tool for node, the
#    driver running the program on a thread (pthreads) over the host's files.
# The libraries are compiled once per variant: a threaded object cannot be
# linked into a page without shared memory, which a page opened as a file
# does not get.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "TALX1_WEB needs emscripten's toolchain: emcmake cmake -DTALX1_WEB=ON ...")
endif()

set(talx1_web_layers platform formula ui objects analysis stats geometry shell)
set(talx1_web_common_compile -O2)
# Long doubles are printed (number texts, the state dump): emscripten's printf
# leaves them out unless asked.
set(talx1_web_common_link -O2 -sPRINTF_LONG_DOUBLE=1 -sALLOW_MEMORY_GROWTH=1
    -sSINGLE_FILE=1)

# The program's data files (the help files of both editions, the title
# picture) come from a desktop build, whose own tools make them (build/data).
# The pages hold them embedded in the directory the program looks in; the
# node replay tool reads them where they are, over the host's files.
set(TALX1_WEB_DATA_FILES "${CMAKE_SOURCE_DIR}/build/data" CACHE PATH
    "Directory holding Talx1rus.Hlp, Talx1.Hlp and G.PCX (a desktop build's data/)")
get_filename_component(talx1_web_data_files "${TALX1_WEB_DATA_FILES}" ABSOLUTE)
set(talx1_web_data)
foreach(name Talx1rus.Hlp Talx1.Hlp G.PCX)
  if(NOT EXISTS ${talx1_web_data_files}/${name})
    message(FATAL_ERROR "${talx1_web_data_files}/${name} is missing: build the desktop edition "
                        "first, or set TALX1_WEB_DATA_FILES to its data directory")
  endif()
  list(APPEND talx1_web_data ${talx1_web_data_files}/${name})
endforeach()
set(talx1_web_page_data_dir /talx1-data)

# All sources of the program but those of the other backends. variant: page or node.
function(talx1_web_core variant)
  set(srcs)
  foreach(layer ${talx1_web_layers})
    file(GLOB layer_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${layer}/*.cpp)
    list(APPEND srcs ${layer_srcs})
  endforeach()
  list(FILTER srcs EXCLUDE REGEX ".*/messages_[a-z]+\\.cpp$")
  list(FILTER srcs EXCLUDE REGEX ".*/(sdl_backend|png)\\.cpp$")
  if(variant STREQUAL "node")
    # The driver's own headless backend replaces the browser's.
    list(FILTER srcs EXCLUDE REGEX ".*/web_(backend|persist|print_screen)\\.cpp$")
  endif()
  add_library(talx1_web_${variant} STATIC ${srcs})
  target_include_directories(talx1_web_${variant} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(talx1_web_${variant} PUBLIC ${talx1_web_common_compile} ${ARGN})
  if(variant STREQUAL "page")
    target_compile_definitions(talx1_web_${variant} PUBLIC TALX1_WEB_PAGE=1
                               TALX1_DATA_DIR="${talx1_web_page_data_dir}")
  else()
    target_compile_definitions(talx1_web_${variant} PUBLIC TALX1_DATA_DIR="${talx1_web_data_files}")
  endif()
  foreach(edition ru uk)
    add_library(talx1_web_${variant}_${edition} STATIC ${CMAKE_SOURCE_DIR}/src/ui/messages_catalogue.cpp)
    target_link_libraries(talx1_web_${variant}_${edition} PUBLIC talx1_web_${variant})
    if(edition STREQUAL "uk")
      target_compile_definitions(talx1_web_${variant}_${edition} PRIVATE TALX1_EDITION_UK=1)
    endif()
  endforeach()
endfunction()

talx1_web_core(page)
talx1_web_core(node -pthread)

# --- The pages -------------------------------------------------------------------
set(talx1_web_page_inputs)
foreach(f web/page.js web/lesson_link.js web/shell.html web/inline_page.cmake
          src/ui/messages_shell.def)
  list(APPEND talx1_web_page_inputs ${CMAKE_SOURCE_DIR}/${f})
endforeach()
set(talx1_web_embed)
foreach(f ${talx1_web_data})
  get_filename_component(name ${f} NAME)
  list(APPEND talx1_web_embed "--embed-file=${f}@${talx1_web_page_data_dir}/${name}")
endforeach()
foreach(edition ru uk)
  set(target talx1-page-${edition})
  set(out talx1)
  if(edition STREQUAL "uk")
    set(out talx1-uk)
  endif()
  add_executable(${target} ${CMAKE_SOURCE_DIR}/web/web_main.cpp)
  target_link_libraries(${target} PRIVATE talx1_web_page_${edition})
  # The page is made in the link's last step: what it takes relinks it.
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${out}-module SUFFIX ".js"
    LINK_DEPENDS "${talx1_web_page_inputs};${talx1_web_data}")
  target_link_options(${target} PRIVATE ${talx1_web_common_link}
    -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=262144 -sENVIRONMENT=web -sEXIT_RUNTIME=0
    -lidbfs.js -sFORCE_FILESYSTEM=1
    "-sEXPORTED_RUNTIME_METHODS=[FS,UTF8ToString]"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/lesson_link.js"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/page.js"
    ${talx1_web_embed})
  # The page: the shell with the script inside (emscripten's own HTML output
  # step is not used: its minifier call fails in this packaging).
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DSCRIPT=$<TARGET_FILE:${target}>
            -DSHELL=${CMAKE_SOURCE_DIR}/web/shell.html
            -DMESSAGES=${CMAKE_SOURCE_DIR}/src/ui/messages_shell.def -DEDITION=${edition}
            -DOUT=${CMAKE_BINARY_DIR}/${out}.html -P ${CMAKE_SOURCE_DIR}/web/inline_page.cmake
    VERBATIM)
endforeach()

# The start page that picks an edition's page.
configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)

# --- The replay tool for node ---------------------------------------------------------
file(GLOB talx1_web_driver_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/driver/*.cpp)
foreach(edition ru uk)
  set(target talx1-replay-node-${edition})
  set(out talx1-replay)
  if(edition STREQUAL "uk")
    set(out talx1-replay-uk)
  endif()
  add_executable(${target} ${talx1_web_driver_srcs} ${CMAKE_SOURCE_DIR}/tools/replay/replay_main.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tools)
  target_link_libraries(${target} PRIVATE talx1_web_node_${edition})
  if(edition STREQUAL "uk")
    target_compile_definitions(${target} PRIVATE TALX1_EDITION_UK=1)
  endif()
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${out} SUFFIX ".js")
  # The program's thread and the driver's: the main function runs on a thread
  # of its own, so that node's main thread stays free to start the program's.
  target_link_options(${target} PRIVATE ${talx1_web_common_link} -pthread
    -sPROXY_TO_PTHREAD=1 -sPTHREAD_POOL_SIZE=4 -sNODERAWFS=1 -sEXIT_RUNTIME=1
    -sENVIRONMENT=node,worker)
endforeach()
