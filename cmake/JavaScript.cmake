# Node.js and npm, where they are found, and npm packages installed in the build folder. The
# programs and their C++ tests need neither: only the page, its tests and the JavaScript lint do.
include_guard(GLOBAL)
find_program(NODE node)
find_program(NPM npm)

# npm_packages(<name> <folder> [ALL])
#
# The target <name>_packages: the npm packages that <folder>/package-lock.json pins, installed by
# `npm ci` into <build>/npm/<name>, again whenever the lock file changes; ALL installs them with
# every build. Their install scripts are not run: none of them needs its own to work. Sets
# <name>_packages in the caller's scope to that folder.
function(npm_packages name folder)
  set(prefix "${CMAKE_BINARY_DIR}/npm/${name}")
  set(installed "${prefix}/node_modules/.package-lock.json")
  add_custom_command(
    OUTPUT "${installed}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${prefix}"
    COMMAND ${CMAKE_COMMAND} -E copy package.json package-lock.json "${prefix}"
    COMMAND "${NPM}" ci --prefix "${prefix}" --ignore-scripts --no-audit --no-fund
    DEPENDS "${folder}/package.json" "${folder}/package-lock.json"
    WORKING_DIRECTORY "${folder}"
    COMMENT "Installing the npm packages of ${folder} in ${prefix}"
    VERBATIM)
  add_custom_target(${name}_packages ${ARGN} DEPENDS "${installed}")
  set(${name}_packages "${prefix}" PARENT_SCOPE)
endfunction()
