# Sanitizer builds. DRAVO_SANITIZE instruments everything with AddressSanitizer
# and UndefinedBehaviorSanitizer, DRAVO_TSAN with ThreadSanitizer; the two
# cannot be combined. Either defines DRAVO_SANITIZED for code that must know
# (a test that replaces the global operator new, for one).
if(DRAVO_SANITIZE AND DRAVO_TSAN)
  message(FATAL_ERROR "DRAVO_SANITIZE and DRAVO_TSAN exclude each other; use two build directories")
endif()

if(DRAVO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(DRAVO_SANITIZED)
endif()

if(DRAVO_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  # Debian's clang 14 shared TSan runtime does not start; link the static one
  # into every executable, the shared libraries resolve against it.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_link_options(-static-libsan)
  else()
    add_link_options(-static-libtsan)
  endif()
  add_compile_definitions(DRAVO_SANITIZED)
endif()
