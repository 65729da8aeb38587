# The installed toolkit: `cmake --install` puts the host folder (korv, the modules, the stand-in
# libraries, the catalog and the host's data files) in bin/, the public headers in
# include/korvane/<library>/ and the CMake package Korvane in lib/cmake/Korvane/.
include(CMakePackageConfigHelpers)

set(KV_INSTALL_HOST bin)
set(KV_INSTALL_INCLUDE include/korvane)
set(KV_INSTALL_PACKAGE lib/cmake/Korvane)
set(KV_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# kv_install_library(<target> HEADERS <dir>...): installs a shared library into the host folder,
# exported to the package as Korvane::<target>, with the headers of the given folders (missing
# folders are skipped) under include/korvane/<target>/. The target's public include folders stay
# for the build tree only; clients of the package include the installed headers.
function(kv_install_library target)
  cmake_parse_arguments(I "" "" "HEADERS" ${ARGN})
  get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  set(interface)
  if(dirs)
    foreach(dir ${dirs})
      list(APPEND interface "$<BUILD_INTERFACE:${dir}>")
    endforeach()
  endif()
  list(APPEND interface "$<INSTALL_INTERFACE:${KV_INSTALL_INCLUDE}/${target}>")
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${interface}")
  # The public headers use C++17.
  set_property(TARGET ${target} APPEND PROPERTY INTERFACE_COMPILE_FEATURES cxx_std_17)

  install(TARGETS ${target} EXPORT KorvaneTargets LIBRARY DESTINATION ${KV_INSTALL_HOST}
          RUNTIME DESTINATION ${KV_INSTALL_HOST})
  foreach(dir ${I_HEADERS})
    get_filename_component(dir ${dir} ABSOLUTE)
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
    if(headers)
      install(FILES ${headers} DESTINATION ${KV_INSTALL_INCLUDE}/${target})
    endif()
  endforeach()
endfunction()

# kv_install_package(): the rest of the installation, once every target exists.
function(kv_install_package)
  # Every shared library under platform/ is a host stand-in: installed with the headers of its
  # include/ folder and the files of its data/ folder (which the build copies into the host
  # folder).
  get_property(platform_dirs DIRECTORY ${PROJECT_SOURCE_DIR}/platform PROPERTY SUBDIRECTORIES)
  foreach(dir ${platform_dirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "SHARED_LIBRARY")
        kv_install_library(${target} HEADERS ${dir}/include)
      endif()
    endforeach()
    file(GLOB data CONFIGURE_DEPENDS ${dir}/data/*)
    if(data)
      install(FILES ${data} DESTINATION ${KV_INSTALL_HOST})
    endif()
  endforeach()

  # The toolkit's catalog (brix/CMakeLists.txt installs the module and its headers).
  install(FILES ${KV_OUT}/brix.xmx DESTINATION ${KV_INSTALL_HOST})
  # The other modules are loaded by the host, not linked by clients.
  install(TARGETS orvoapi grefkorv LIBRARY DESTINATION ${KV_INSTALL_HOST})
  install(TARGETS korv EXPORT KorvaneTargets RUNTIME DESTINATION ${KV_INSTALL_HOST})

  install(EXPORT KorvaneTargets NAMESPACE Korvane:: DESTINATION ${KV_INSTALL_PACKAGE})
  configure_package_config_file(${KV_CMAKE_DIR}/KorvaneConfig.cmake.in
                                ${CMAKE_BINARY_DIR}/KorvaneConfig.cmake
                                INSTALL_DESTINATION ${KV_INSTALL_PACKAGE}
                                PATH_VARS KV_INSTALL_HOST KV_INSTALL_INCLUDE)
  install(FILES ${CMAKE_BINARY_DIR}/KorvaneConfig.cmake DESTINATION ${KV_INSTALL_PACKAGE})
endfunction()
