# Install.cmake: versioned libraries, headers, host programs, a CMake package,
# pkg-config files and Debian packages.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

foreach(lib calvora norvale)
  set_target_properties(${lib} PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden)
  if(WIN32)
    set_target_properties(${lib} PROPERTIES PREFIX "")   # calvora.dll, norvale.dll
  endif()
  install(TARGETS ${lib} EXPORT ${lib}Targets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(EXPORT ${lib}Targets NAMESPACE ${lib}::
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/${lib} COMPONENT dev)
  configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/templates/package-config.cmake.in"
    "${PROJECT_BINARY_DIR}/${lib}-config.cmake"
    INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/${lib})
  write_basic_package_version_file("${PROJECT_BINARY_DIR}/${lib}-config-version.cmake"
    COMPATIBILITY SameMajorVersion)
  install(FILES "${PROJECT_BINARY_DIR}/${lib}-config.cmake" "${PROJECT_BINARY_DIR}/${lib}-config-version.cmake"
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/${lib} COMPONENT dev)
  # The .pc files find the prefix from where they lie, so that the install relocates.
  file(RELATIVE_PATH PC_TO_PREFIX "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
  string(REGEX REPLACE "/$" "" PC_TO_PREFIX "${PC_TO_PREFIX}")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/templates/${lib}.pc.in" "${PROJECT_BINARY_DIR}/${lib}.pc" @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/${lib}.pc" DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
endforeach()

install(FILES include/calvora.h include/norvale.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)
install(DIRECTORY include/calvora DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev
  FILES_MATCHING PATTERN "*.h")
install(FILES "${PROJECT_BINARY_DIR}/calvora.def" "${PROJECT_BINARY_DIR}/norvale.def"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/calvora COMPONENT dev)

# Debian packages: the libraries and host programs, and the development files.
set(CPACK_PACKAGE_NAME calvora)
set(CPACK_PACKAGE_VENDOR "calvora developers")
set(CPACK_PACKAGE_CONTACT "calvora developers <dev@calvora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libcalvora1)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libcalvora-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libcalvora1 (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "calvora and norvale numeric libraries, with their host programs")
set(CPACK_COMPONENT_DEV_DESCRIPTION "calvora and norvale: C headers, CMake package and pkg-config files")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
include(CPack)
