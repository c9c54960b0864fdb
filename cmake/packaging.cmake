# What a Linux desktop and a Debian package expect beside the game: a menu entry and AppStream
# metadata under one application id, an icon, a manual page, and the copyright and changelog in
# share/doc. `cpack -G DEB` in a build of the package preset turns the install into a .deb
# (scripts/package).

set(UPSHOT_APP_ID io.github.upshot.Upshot)
set(package_dir ${CMAKE_SOURCE_DIR}/tools/package)

# A new version is named in three files beside the project's own line; a release that forgets
# one would ship a package whose changelog or software-centre entry lags behind.
file(STRINGS ${package_dir}/changelog changelog_top LIMIT_COUNT 1)
file(READ ${package_dir}/${UPSHOT_APP_ID}.metainfo.xml metainfo)
file(READ ${package_dir}/upshot.6 manpage)
if(NOT changelog_top MATCHES "^upshot \\(${PROJECT_VERSION}\\)"
   OR NOT metainfo MATCHES "<release version=\"${PROJECT_VERSION}\""
   OR NOT manpage MATCHES "\"Upshot ${PROJECT_VERSION}\"")
  message(FATAL_ERROR "version ${PROJECT_VERSION}: add it to tools/package/changelog, the metainfo's "
    "releases and the manual page's heading")
endif()

# Debian wants manual pages and changelogs compressed, without a timestamp in the gzip header so
# that the same sources make the same package.
set(gz_dir ${CMAKE_BINARY_DIR}/package)
foreach(name upshot.6 changelog)
  add_custom_command(OUTPUT ${gz_dir}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gz_dir}
    COMMAND gzip -9nc ${package_dir}/${name} > ${gz_dir}/${name}.gz
    DEPENDS ${package_dir}/${name}
    VERBATIM)
  list(APPEND package_gz ${gz_dir}/${name}.gz)
endforeach()
add_custom_target(package_docs ALL DEPENDS ${package_gz})

install(FILES ${package_dir}/${UPSHOT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${package_dir}/${UPSHOT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/assets/sprites/player_0_fly.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${UPSHOT_APP_ID}.svg)
install(FILES ${gz_dir}/upshot.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${package_dir}/copyright ${gz_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME upshot)
set(CPACK_PACKAGE_VENDOR "The Upshot developers")
set(CPACK_PACKAGE_CONTACT "The Upshot developers <upshot@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait arcade climber played by the recoil of your shots")
set(CPACK_PACKAGE_DESCRIPTION "Your character is a small armed ball: hold the mouse button, a finger or a key
and time slows to a tenth while it aims; let go and it fires, and the recoil
throws it the other way. Climb through rows of blocks, gold, boxes, gears,
steel, bats, springs and baffles ahead of the rising magma to the finish line;
every tenth level is a boss fight. In English, Chinese and Arabic.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/upshot/upshot)
# The libraries come from dpkg-shlibdeps; the fonts are read at run time, so no library names
# them: one per script the game writes in (Latin, Arabic, Chinese).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-core, fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
