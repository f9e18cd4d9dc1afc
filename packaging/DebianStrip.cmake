# Run by cpack on the staging directory before it packs: strips every ELF file as Debian's
# dh_strip does, which also takes out the .comment and .note sections that plain strip keeps.
# Shared objects (libraries and modules, *.so*) keep the symbols that others link against.
file(GLOB_RECURSE files LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file ${files})
  if(IS_SYMLINK ${file})
    continue()
  endif()
  file(READ ${file} magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  set(options --remove-section=.comment --remove-section=.note)
  get_filename_component(name ${file} NAME)
  if(name MATCHES "\\.so(\\.[0-9]+)*$")
    list(APPEND options --strip-unneeded)
  endif()
  execute_process(COMMAND ${CPACK_KEST_STRIP} ${options} ${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
