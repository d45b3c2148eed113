# AddressSanitizer and UndefinedBehaviorSanitizer for every target of the build, the
# tests included. Undefined behaviour stops the program at its first report instead of
# printing and carrying on, so a test or the headless run fails on it. `make sanitize`
# builds this way in its own directory and runs the suite with the suppressions in
# tests/sanitize/.
if(IRONROAD_SANITIZE)
  if(IRONROAD_FUZZ)
    message(FATAL_ERROR "IRONROAD_SANITIZE and IRONROAD_FUZZ are separate builds; the fuzz "
                        "targets bring their own sanitizers")
  endif()
  set(IRONROAD_SANITIZE_FLAGS
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${IRONROAD_SANITIZE_FLAGS})
  add_link_options(${IRONROAD_SANITIZE_FLAGS})
  # The instrumentation hides initialisations from gcc's flow analysis, which then warns
  # about std::regex and std::function internals; the plain build keeps the warning.
  list(APPEND IRONROAD_WARNINGS -Wno-maybe-uninitialized)
endif()

# Every program of this build keeps the libraries it opens at run time loaded, so that
# leak reports from them name their library (see cmake/KeepLibrariesLoaded.cpp).
# The programs are defined after this file is read, so they are linked at the end of
# the configure step.
if(IRONROAD_SANITIZE)
  add_library(ironroad_keep_loaded OBJECT ${CMAKE_SOURCE_DIR}/cmake/KeepLibrariesLoaded.cpp)
  function(ironroad_sanitize_link_programs dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "EXECUTABLE")
        target_link_libraries(${t} PRIVATE ironroad_keep_loaded)
        # The libraries look dlclose up at run time: the program must export its own.
        target_link_options(${t} PRIVATE -Wl,--export-dynamic-symbol=dlclose)
      endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(d ${subdirs})
      ironroad_sanitize_link_programs(${d})
    endforeach()
  endfunction()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL ironroad_sanitize_link_programs ${CMAKE_SOURCE_DIR})
endif()
