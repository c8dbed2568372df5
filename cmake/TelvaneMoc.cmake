# moc follows a header's includes to learn the types it names. Only this
# project's and Qt's headers teach it anything: the standard library's, GLib's
# and the other system headers leave its output unchanged, yet reading them was
# half of its time. Called last, this runs every AUTOMOC target's moc through a
# wrapper that hands it only those include paths.
function(telvane_moc_wrapper)
  get_target_property(moc Qt6::moc IMPORTED_LOCATION)
  if(NOT moc)
    get_target_property(moc Qt6::moc IMPORTED_LOCATION_RELEASE)
  endif()
  if(NOT moc)
    return()
  endif()
  # Qt's headers, and its platform folder (qplatformdefs.h).
  get_target_property(qt_includes Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  get_target_property(platform_includes Qt6::Platform INTERFACE_INCLUDE_DIRECTORIES)
  set(dirs ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR} ${qt_includes} ${platform_includes})
  list(REMOVE_DUPLICATES dirs)
  set(keep "")
  foreach(dir ${dirs})
    string(APPEND keep "    -I${dir}|-I${dir}/*) kept+=(\"$arg\") ;;\n")
  endforeach()
  set(wrapper "${PROJECT_BINARY_DIR}/moc-project-includes")
  file(CONFIGURE OUTPUT "${wrapper}" @ONLY CONTENT "#!/usr/bin/env bash
# Generated: moc with only the include paths of this project and of Qt.
kept=()
for arg in \"$@\"; do
  case \"$arg\" in
${keep}    -I*) ;;
    *) kept+=(\"$arg\") ;;
  esac
done
exec \"${moc}\" \"\${kept[@]}\"
")
  file(CHMOD "${wrapper}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
  set(folders ${PROJECT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(automoc ${target} AUTOMOC)
      if(automoc)
        set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE "${wrapper}")
      endif()
    endforeach()
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
  endwhile()
endfunction()
