# The browser's program (Emscripten; scripts/web.sh): hamscape.js and
# hamscape.wasm, or with HAMSCAPE_WEB_THREADS hamscape-mt.js, its wasm and
# worker, for the threaded enhanced mode on a cross-origin isolated page.
# The engine's loop runs as written under Asyncify (backend_web.cpp).
option(HAMSCAPE_WEB_THREADS "Build the browser's threaded program" OFF)
set(WEB_LINK_OPTIONS
  -sASYNCIFY -sASYNCIFY_IMPORTS=[WebYield] -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sEXIT_RUNTIME=1 -sINVOKE_RUN=0 -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web,worker
  -sEXPORTED_RUNTIME_METHODS=[callMain,FS,UTF8ToString,ccall]
  --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js)
if(HAMSCAPE_WEB_THREADS)
  target_compile_options(hamscape_engine PUBLIC -pthread)
  target_compile_options(hamscape PRIVATE -pthread)
  # Workers made before the engine starts: a thread started later could
  # begin only when the page's thread gives up its turn.
  list(APPEND WEB_LINK_OPTIONS -pthread -sPTHREAD_POOL_SIZE=navigator.hardwareConcurrency)
  set_target_properties(hamscape PROPERTIES OUTPUT_NAME hamscape-mt)
endif()
target_link_options(hamscape PRIVATE ${WEB_LINK_OPTIONS})
set_target_properties(hamscape PROPERTIES SUFFIX .js)
