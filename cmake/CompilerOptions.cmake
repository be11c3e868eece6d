set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# Every operation is rounded by itself, so the samples are the same on every machine. The other two
# flags change no value: they only let loops with square roots and comparisons be vectorised.
add_compile_options(-ffp-contract=off -fno-math-errno -fno-trapping-math)

set(QUOREL_WARNINGS -Wall -Wextra -Wpedantic -Wconversion -Wno-sign-conversion -Werror)

set(QUOREL_SANITIZERS "" CACHE STRING "Value of -fsanitize=, or empty for none")
if(QUOREL_SANITIZERS)
  add_compile_options(-fsanitize=${QUOREL_SANITIZERS} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=${QUOREL_SANITIZERS})
endif()

if(WIN32)
  add_compile_definitions(NOMINMAX)
  add_link_options(-static)  # Import nothing but system DLLs.
endif()
