# Every target with AUTOMOC runs moc through cmake/moc-wrapper.sh.in, which leaves out the
# compiler's implicit include folders (CMake hands them to moc; they make it about twice as slow
# and change nothing it generates). Call once, after all targets are defined.
function(sonarium_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    sonarium_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(sonarium_use_project_moc)
  get_target_property(SONARIUM_REAL_MOC Qt6::moc IMPORTED_LOCATION)
  set(SONARIUM_MOC_SKIPPED_INCLUDES "")
  foreach(dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    string(APPEND SONARIUM_MOC_SKIPPED_INCLUDES " \"-I${dir}\"")
  endforeach()
  set(wrapper ${CMAKE_BINARY_DIR}/moc-without-compiler-includes)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/moc-wrapper.sh.in ${wrapper} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  sonarium_collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${wrapper})
    endif()
  endforeach()
endfunction()
