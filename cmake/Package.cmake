# `make deb`: the Debian package of the server (CPack). It holds the server and its tools, the
# unit template of one world per instance, and a sample root that a new world starts from, with
# settings that keep the admin port on loopback. Installed under /usr.

# The sample root as tools/prepare_root.sh lays it out (the map database built from its
# sources), with the packaged settings; made again only when the sample data change.
file(GLOB_RECURSE MORVANE_SAMPLE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/sample/*)
set(MORVANE_SAMPLE_ROOT ${CMAKE_BINARY_DIR}/sample-root)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/sample-root.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${MORVANE_SAMPLE_ROOT}
  COMMAND ${CMAKE_SOURCE_DIR}/tools/prepare_root.sh $<TARGET_FILE_DIR:mapdb_build> ${MORVANE_SAMPLE_ROOT}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/dist/morvane.ini ${MORVANE_SAMPLE_ROOT}/morvane.ini
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/sample-root.stamp
  DEPENDS mapdb_build ${MORVANE_SAMPLE_FILES} ${CMAKE_SOURCE_DIR}/tools/prepare_root.sh
          ${CMAKE_SOURCE_DIR}/dist/morvane.ini
  COMMENT "Laying out the sample root")
add_custom_target(sample_root ALL DEPENDS ${CMAKE_BINARY_DIR}/sample-root.stamp)

install(TARGETS morvane morvane-client morvane-bots RUNTIME DESTINATION bin)
# Helpers with names too plain for the command path.
install(TARGETS store_check mapdb_build make-dissector RUNTIME DESTINATION lib/morvane)
install(FILES ${CMAKE_SOURCE_DIR}/dist/systemd/morvane@.service DESTINATION lib/systemd/system)
install(DIRECTORY ${MORVANE_SAMPLE_ROOT}/ DESTINATION share/morvane/sample)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/morvane)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvane)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "School-themed online role-playing game server")
set(CPACK_PACKAGE_CONTACT "Morvane maintainers <morvane@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The programs without their debugging information (a tenth of the size).
set(CPACK_STRIP_FILES ON)
# The libraries the programs link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/dist/debian/postinst ${CMAKE_SOURCE_DIR}/dist/debian/prerm
    ${CMAKE_SOURCE_DIR}/dist/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# The unit passes systemd-analyze verify; the package installs, runs and purges on this machine
# (as root only: it installs into the system; labelled `package`, so `ctest -LE package` leaves it).
add_test(NAME UnitTemplate.Verifies
         COMMAND ${CMAKE_SOURCE_DIR}/tests/dist/unit_verify_test.sh ${CMAKE_SOURCE_DIR}/dist/systemd/morvane@.service
                 $<TARGET_FILE:morvane>)
add_test(NAME Package.InstallsRunsAndPurges
         COMMAND ${CMAKE_SOURCE_DIR}/tests/dist/deb_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
set_tests_properties(UnitTemplate.Verifies Package.InstallsRunsAndPurges PROPERTIES SKIP_RETURN_CODE 77)
set_tests_properties(Package.InstallsRunsAndPurges PROPERTIES LABELS "package;root" RUN_SERIAL TRUE TIMEOUT 900)
