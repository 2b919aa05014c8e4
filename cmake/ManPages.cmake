# Manual pages and the package's changelog go compressed, as Debian's policy
# has it and man reads them: gzip -9 without a name or time in the header, so
# the same text gives the same bytes. Both are made when CMake configures.

# Compresses INPUT into OUTPUT (a path in the build tree), again whenever
# INPUT changes.
function(vaultpry_gzip_file input output)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${input})
  get_filename_component(output_dir ${output} DIRECTORY)
  file(MAKE_DIRECTORY ${output_dir})
  execute_process(COMMAND gzip -9nc ${input} OUTPUT_FILE ${output} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${input}")
  endif()
endfunction()

# Installs the manual page PAGE of the current source folder (NAME.SECTION),
# with @PROJECT_VERSION@ replaced, into man/manSECTION.
function(vaultpry_install_man_page page)
  string(REGEX REPLACE ".*\\." "" section ${page})
  configure_file(${page} ${CMAKE_CURRENT_BINARY_DIR}/${page} @ONLY)
  vaultpry_gzip_file(${CMAKE_CURRENT_BINARY_DIR}/${page} ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
