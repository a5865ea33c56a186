# The fuzz build: clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer over every library, against the same libstdc++
# as the main build (the system libraries we link were built for it).
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "VANTREL_FUZZ needs clang; make fuzz configures clang++-16")
endif()
option(VANTREL_FUZZ_COVERAGE "Build the corpus replays with clang's source coverage instead" OFF)
if(VANTREL_FUZZ_COVERAGE)
  # What the kept corpora reach, counted by the replay main; the sanitizers
  # would only slow the count.
  add_compile_options(-fprofile-instr-generate -fcoverage-mapping)
  add_link_options(-fprofile-instr-generate)
else()
  set(fuzz_sanitizers "-fsanitize=address,undefined;-fno-sanitize-recover=all")
  add_compile_options(-fsanitize=fuzzer-no-link ${fuzz_sanitizers} -g -fno-omit-frame-pointer)
  add_link_options(${fuzz_sanitizers})
endif()
# clang 16 announces concepts as 201907L, for which libstdc++ 12 hides
# std::expected although clang implements all that header needs; announcing
# the C++20 value compiles and runs it unchanged.
add_compile_options(-Wno-builtin-macro-redefined -U__cpp_concepts -D__cpp_concepts=202002L)
