# -DFENMARCH_FUZZ=ON (clang only) instruments every target for libFuzzer with AddressSanitizer
# and UndefinedBehaviorSanitizer and defines fenmarch_fuzzer() for the targets in fuzz/.
# Include this file before the targets are defined; add fuzz/ after src/.
option(FENMARCH_FUZZ "Build the libFuzzer targets (needs clang and libclang-rt-14-dev)" OFF)

if(FENMARCH_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "FENMARCH_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # The libraries get coverage instrumentation without libFuzzer's main(); only the fuzz
  # targets link libFuzzer itself.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)

  # fenmarch_fuzzer(<name> SOURCES ... LIBS ...)
  function(fenmarch_fuzzer name)
    cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${F_SOURCES})
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  endfunction()
endif()
