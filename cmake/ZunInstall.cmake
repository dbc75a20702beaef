# What `cmake --install` puts where, and the Debian package made from it with CPack
# (`scripts/package`, or `cpack --config build/CPackConfig.cmake`).
#
#   bin/zun, bin/zunctl
#   share/zun/db/*.sql                          schema and seed (store/Schema.cpp finds them)
#   share/applications/zun.desktop              the menu entry
#   share/icons/hicolor/scalable/apps/zun.svg   its icon
#   share/metainfo/id.zun.zun.metainfo.xml      AppStream metadata for software centres
#   share/man/man1/zun.1.gz, zunctl.1.gz        manual pages, made from the programs' --help
#   share/doc/zun/                              copyright, README.md, the teacher's guide
#                                               (panduan-guru.html) and its pictures
#   libexec/zun/db-server                       the private database server `zunctl server
#                                               setup` starts where no MariaDB service runs
#   lib/systemd/user/zun-db-server.service      that server as the teacher's user service

install(TARGETS zun zunctl zunweb RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/db/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zun/db
        FILES_MATCHING PATTERN "*.sql")
install(FILES ${CMAKE_SOURCE_DIR}/packaging/zun.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/zun.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
configure_file(${CMAKE_SOURCE_DIR}/packaging/id.zun.zun.metainfo.xml
               ${CMAKE_BINARY_DIR}/packaging/id.zun.zun.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/id.zun.zun.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_SOURCE_DIR}/README.md
              ${CMAKE_SOURCE_DIR}/docs/panduan-guru.html
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/gambar DESTINATION ${CMAKE_INSTALL_DOCDIR}
        FILES_MATCHING PATTERN "*.png")

# The manual pages: help2man turns each program's --help (which names its files and
# environment) into a page, packaging/man/*.h2m adds the description and the see-also lines.
# The target `man` is part of the default build; scripts/package names it.
find_program(HELP2MAN_PROGRAM help2man)
if(HELP2MAN_PROGRAM)
    set(man_pages)
    foreach(program zun zunctl)
        set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
        set(stand_in ${CMAKE_BINARY_DIR}/man/bin/${program})
        add_custom_command(
            OUTPUT ${page}.gz
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man/bin
            COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/man/help-for-man.sh
                    ${stand_in}
            # --help touches no home folder and needs no display; a sanitizer build's leak
            # report must not end up in the page.
            COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
                    ZUN_MAN_PROGRAM=$<TARGET_FILE:${program}>
                    ${HELP2MAN_PROGRAM} --no-info
                    --include=${CMAKE_SOURCE_DIR}/packaging/man/${program}.h2m
                    --output=${page} ${stand_in}
            COMMAND gzip -9nf ${page}
            DEPENDS ${program} ${CMAKE_SOURCE_DIR}/packaging/man/${program}.h2m
                    ${CMAKE_SOURCE_DIR}/packaging/man/help-for-man.sh
            COMMENT "Manual page of ${program}"
            VERBATIM)
        list(APPEND man_pages ${page}.gz)
    endforeach()
    add_custom_target(man ALL DEPENDS ${man_pages})
    install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
    message(WARNING "help2man not found: no manual pages (scripts/install-deps --package "
                    "installs it)")
    add_custom_target(man)
endif()

install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/db-server
        DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/zun)
set(ZUN_DB_SERVER ${CMAKE_INSTALL_FULL_LIBEXECDIR}/zun/db-server)
configure_file(${CMAKE_SOURCE_DIR}/packaging/zun-db-server.service.in
               ${CMAKE_BINARY_DIR}/packaging/zun-db-server.service @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/zun-db-server.service
        DESTINATION lib/systemd/user)
set(ZUN_WEB ${CMAKE_INSTALL_FULL_BINDIR}/zunweb)
configure_file(${CMAKE_SOURCE_DIR}/packaging/zun-web.service.in
               ${CMAKE_BINARY_DIR}/packaging/zun-web.service @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/zun-web.service DESTINATION lib/systemd/user)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zun)
set(CPACK_PACKAGE_VENDOR "ZUN")
set(CPACK_PACKAGE_CONTACT "ZUN developers <zun@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Arithmetic speed contests played as a car race")
# One string: set() with several would join them with ";" into the package's description.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Pupils answer generated arithmetic questions against the clock; each right answer moves "
    "their car along a circuit. A single machine races alone, or a teacher's machine runs a "
    "group race that pupils' machines join over the network. Needs a MariaDB server, on this "
    "machine or on the teacher's.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The shared libraries come from dpkg-shlibdeps; the plugins Qt loads at run time (the MySQL
# driver, the window system) do not show in the programs' links, so they are named here;
# openssl makes the class server's certificate.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-mysql, qt6-qpa-plugins, openssl, libqt6httpserver6, libqt6websockets6")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "mariadb-server")
include(CPack)
