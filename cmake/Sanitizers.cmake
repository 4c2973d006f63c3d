# -DFENMARCH_SANITIZE=ON builds every target with AddressSanitizer (leak checking included)
# and UndefinedBehaviorSanitizer. Any undefined behaviour aborts the program, so a test that
# runs into it fails instead of printing a warning nobody reads. Include this file before the
# targets are defined.
option(FENMARCH_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(FENMARCH_SANITIZE)
  set(FENMARCH_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
                               -fno-omit-frame-pointer)
  add_compile_options(${FENMARCH_SANITIZER_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()
