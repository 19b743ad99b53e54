# project_options: everything every target of ours is built with, linked privately by each.
include(Warnings)
include(CodeGeneration)
include(Sanitizers)

add_library(project_options INTERFACE)
target_link_libraries(project_options INTERFACE project_warnings project_code_generation
                                                project_sanitizers)
