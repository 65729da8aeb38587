# Checks that a module's folders are layered: each file includes headers of its own folder or of
# a lower one, never of a higher one. Tests (*_test.cpp) and their fixtures (*_fixture.h) sit
# beside the code but may use any layer, so they are not checked.
#
#   cmake -DROOT=<module folder> -DLAYERS=<rank>|<rank>|... -P check_layers.cmake
#
# A rank is one folder or several separated by commas (folders whose files include each other),
# lowest rank first; folders are relative to ROOT.
if(NOT ROOT OR NOT LAYERS)
  message(FATAL_ERROR "usage: cmake -DROOT=<folder> -DLAYERS=<rank>|... -P check_layers.cmake")
endif()

string(REPLACE "|" ";" ranks "${LAYERS}")
set(rank 0)
set(all_files)
foreach(rank_folders ${ranks})
  string(REPLACE "," ";" folders "${rank_folders}")
  foreach(folder ${folders})
    file(GLOB found ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
    foreach(path ${found})
      get_filename_component(name ${path} NAME)
      if(DEFINED rank_of_${name})
        message(SEND_ERROR "${folder}/${name}: the name is also used in ${folder_of_${name}}")
      endif()
      set(rank_of_${name} ${rank})
      set(folder_of_${name} ${folder})
      list(APPEND all_files ${path})
    endforeach()
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

set(faults 0)
foreach(path ${all_files})
  get_filename_component(name ${path} NAME)
  if(name MATCHES "(_test\\.cpp|_fixture\\.h)$")
    continue()
  endif()
  file(STRINGS ${path} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    get_filename_component(header ${header} NAME)
    if(DEFINED rank_of_${header} AND rank_of_${header} GREATER rank_of_${name})
      message(SEND_ERROR "${folder_of_${name}}/${name} includes ${header}, which lies in the higher "
                         "layer ${folder_of_${header}}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH all_files count)
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) run upward")
endif()
message(STATUS "${count} files checked: every include runs downward or within its layer")
