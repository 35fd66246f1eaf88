# The install step (cmake --install build --prefix P, or make install PREFIX=P):
#   P/lib/tarvekqt/bin/            the program folder: TARVEKQT, its modules, plug-ins, libKVT.so
#   P/lib/tarvekqt/Default Files/  the shipped support tree, beside the program folder
#   P/bin/TARVEKQT                 a link to the program
#   P/lib/libKVT.so                a link to the library extensions link to
#   P/include/kvt/                 kvt.h and the two headers it includes, side by side
#   P/lib/pkgconfig/kvt.pc         for pkg-config
#   P/lib/cmake/KVT/               KVTConfig.cmake and KVTConfigVersion.cmake, for
#                                  find_package(KVT 1.0)
# Build paths inside the program folder are relative to the folder ($ORIGIN), so the folder works
# wherever it is copied.
set(FX_INSTALL_PROGRAM_DIR lib/tarvekqt)
# The module the tests load is no part of the program.
install(DIRECTORY ${FX_BIN_DIR}/ DESTINATION ${FX_INSTALL_PROGRAM_DIR}/bin USE_SOURCE_PERMISSIONS
        PATTERN "SdkTestModule*" EXCLUDE)
install(DIRECTORY "${CMAKE_BINARY_DIR}/Default Files" DESTINATION ${FX_INSTALL_PROGRAM_DIR})
install(DIRECTORY ${FX_KVT_INCLUDE_DIR}/ DESTINATION include/kvt FILES_MATCHING PATTERN "*.h")
configure_file(${CMAKE_SOURCE_DIR}/cmake/kit/kvt.pc.in ${CMAKE_BINARY_DIR}/kit/kvt.pc @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/cmake/kit/KVTConfig.cmake.in ${CMAKE_BINARY_DIR}/kit/KVTConfig.cmake @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/kit/kvt.pc DESTINATION lib/pkgconfig)
# The kit keeps its interface within a major version: find_package(KVT 1.0) takes any 1.x.
include(CMakePackageConfigHelpers)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/kit/KVTConfigVersion.cmake VERSION ${PROJECT_VERSION}
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/kit/KVTConfig.cmake ${CMAKE_BINARY_DIR}/kit/KVTConfigVersion.cmake
        DESTINATION lib/cmake/KVT)
install(CODE [[
  set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  file(MAKE_DIRECTORY "${prefix}/bin")
  file(CREATE_LINK ../lib/tarvekqt/bin/TARVEKQT "${prefix}/bin/TARVEKQT" SYMBOLIC)
  file(CREATE_LINK tarvekqt/bin/libKVT.so "${prefix}/lib/libKVT.so" SYMBOLIC)
  message(STATUS "Installed: ${prefix}/bin/TARVEKQT, ${prefix}/lib/libKVT.so")
]])
