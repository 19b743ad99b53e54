# project_warnings: the warnings every target of ours is built with.
add_library(project_warnings INTERFACE)

target_compile_options(
  project_warnings
  INTERFACE -Wall
            -Wextra
            -Wpedantic
            -Wshadow # a local hiding a field is a classic slip in setters
            -Wconversion # int/float/size_t narrowing must be written out
            -Wsign-conversion
            -Wold-style-cast
            -Wdouble-promotion # single-precision values are widened on purpose only
            -Wformat=2
            -Wimplicit-fallthrough
            $<$<CXX_COMPILER_ID:GNU>:-Wduplicated-cond
            -Wlogical-op
            -Wuseless-cast>
            # GCC 12 warns falsely on std::string concatenation when optimizing (bug 105329).
            $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>
            $<$<BOOL:${FRENCH_CONSOLE_WARNINGS_AS_ERRORS}>:-Werror>)
