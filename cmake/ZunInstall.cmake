# What `cmake --install` puts where, and the Debian package made from it with CPack
# (`scripts/package`, or `cpack --config build/CPackConfig.cmake`).
#
#   bin/zun, bin/zunctl
#   share/zun/db/*.sql                          schema and seed (store/Schema.cpp finds them)
#   share/applications/zun.desktop              the menu entry
#   share/icons/hicolor/scalable/apps/zun.svg   its icon
#   share/metainfo/zun.metainfo.xml             AppStream metadata for software centres
#   libexec/zun/db-server                       the private database server `zunctl server
#                                               setup` starts where no MariaDB service runs
#   lib/systemd/user/zun-db-server.service      that server as the teacher's user service

install(TARGETS zun zunctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/db/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zun/db
        FILES_MATCHING PATTERN "*.sql")
install(FILES ${CMAKE_SOURCE_DIR}/packaging/zun.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/zun.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
configure_file(${CMAKE_SOURCE_DIR}/packaging/zun.metainfo.xml
               ${CMAKE_BINARY_DIR}/packaging/zun.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/zun.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/db-server
        DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/zun)
set(ZUN_DB_SERVER ${CMAKE_INSTALL_FULL_LIBEXECDIR}/zun/db-server)
configure_file(${CMAKE_SOURCE_DIR}/packaging/zun-db-server.service.in
               ${CMAKE_BINARY_DIR}/packaging/zun-db-server.service @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/zun-db-server.service
        DESTINATION lib/systemd/user)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zun)
set(CPACK_PACKAGE_VENDOR "ZUN")
set(CPACK_PACKAGE_CONTACT "ZUN developers <zun@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Arithmetic speed contests played as a car race")
set(CPACK_PACKAGE_DESCRIPTION
    "Pupils answer generated arithmetic questions against the clock; each right answer moves "
    "their car along a circuit. A single machine races alone, or a teacher's machine runs a "
    "group race that pupils' machines join over the network. Needs a MariaDB server, on this "
    "machine or on the teacher's.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The shared libraries come from dpkg-shlibdeps; the plugins Qt loads at run time (the MySQL
# driver, the window system) do not show in the programs' links, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-mysql, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "mariadb-server")
include(CPack)
