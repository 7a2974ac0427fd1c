# Installed as a Debian system expects it: manual pages made from the programs' --help, bash
# completion for q720ctl, AppStream metainfo, the copyright and changelog, and a Debian package
# of all that (cpack -G DEB in the build folder, or the target "package"). Build the package from
# a Release tree configured with -DCMAKE_INSTALL_PREFIX=/usr (scripts/package-check.sh does).
if(NOT UNIX OR APPLE OR Q720_FUZZ)
    return()
endif()

find_program(Q720_HELP2MAN help2man)
if(NOT Q720_HELP2MAN)
    # The programs build without it; the package and its checks need it.
    message(WARNING "help2man makes the manual pages and the package: install it "
                    "(scripts/install-deps.sh)")
    return()
endif()

set(q720_packaging ${CMAKE_BINARY_DIR}/packaging)
set(q720_linux ${PROJECT_SOURCE_DIR}/res/linux)
set(q720_changelog ${PROJECT_SOURCE_DIR}/doc/debian/changelog)
# What the programs print with --help comes partly from the modules they load.
set(q720_loaded_modules q720ctl-report q720ctl-history)
set(q720_pages q720ctl q720-sim)
if(Q720_BUILD_GUI)
    list(APPEND q720_pages q720)
    list(APPEND q720_loaded_modules q720-history q720-printing)
endif()
# Making them runs the programs; a sanitizer build must not fail on a leak in --help.
set(q720_run_built ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen)

set(q720_packaging_files)
foreach(program IN LISTS q720_pages)
    set(page ${q720_packaging}/man/${program}.1)
    add_custom_command(OUTPUT ${page} ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${q720_packaging}/man
        COMMAND ${q720_run_built} bash ${q720_linux}/manual-page.sh $<TARGET_FILE:${program}>
            ${q720_linux}/man/${program}.h2m ${page} ${PROJECT_VERSION}
        DEPENDS ${program} ${q720_loaded_modules} ${q720_linux}/manual-page.sh
            ${q720_linux}/man/${program}.h2m ${q720_changelog}
        COMMENT "Manual page ${program}(1)"
        VERBATIM)
    list(APPEND q720_packaging_files ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

set(q720_completion ${q720_packaging}/bash-completion/q720ctl)
add_custom_command(OUTPUT ${q720_completion}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${q720_packaging}/bash-completion
    COMMAND ${q720_run_built} bash ${q720_linux}/make-completion.sh $<TARGET_FILE:q720ctl>
        $<TARGET_FILE:q720-sim> ${q720_linux}/q720ctl.bash.in ${q720_completion}
    DEPENDS q720ctl q720-sim ${q720_loaded_modules} ${q720_linux}/make-completion.sh
        ${q720_linux}/q720ctl.bash.in
    COMMENT "Bash completion of q720ctl"
    VERBATIM)
list(APPEND q720_packaging_files ${q720_completion})
install(FILES ${q720_completion} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# Debian's changelog of a native package, compressed as Debian wants it: no name, no time.
set(q720_changelog_gz ${q720_packaging}/doc/changelog.gz)
add_custom_command(OUTPUT ${q720_changelog_gz}
    COMMAND ${CMAKE_COMMAND} -E copy ${q720_changelog} ${q720_packaging}/doc/changelog
    COMMAND gzip -9nf ${q720_packaging}/doc/changelog
    DEPENDS ${q720_changelog}
    VERBATIM)
list(APPEND q720_packaging_files ${q720_changelog_gz})
install(FILES ${q720_changelog_gz} ${PROJECT_SOURCE_DIR}/doc/debian/copyright
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

add_custom_target(q720-packaging-files ALL DEPENDS ${q720_packaging_files})

if(Q720_BUILD_GUI)
    install(FILES ${q720_linux}/q720.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME com.morvex.q720.metainfo.xml)
endif()

# The package. Its dependencies are what dpkg-shlibdeps finds in the programs and modules, and
# what they load at run time that it cannot see: the SQL drivers of the history (Qt's SQL
# library only recommends them), a font for the report on a machine without a desktop, and
# Qt's own translations, so that its dialogs and buttons speak German in a German program.
set(Q720_PACKAGE_MAINTAINER
    "Seed dd4109a7 maintainers <maintainers@users.noreply.c-seed-dd4109a7.example>"
    CACHE STRING "The Maintainer of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME q720)
set(CPACK_PACKAGE_VENDOR Morvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${Q720_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration and service program for the Q720 tachometer")
# Debian shows the lines as they are: each within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
"Reads the parameters of a Q720 tachometer over RS-232 or a USB serial adapter,
keeps them as .qxc configuration files, edits them with the instrument's own
entry rules and writes them back into its EEPROM. It shows live measure data
with a trend, prints the configuration report, records every read and write in
a commissioning history (shared by a team on PostgreSQL) and has the serial
number and calibration service functions.

The package holds the desktop program q720, the command-line tool q720ctl for
scripts and production lines, and q720-sim, a simulated instrument on a
pseudo-terminal.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-psql, fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
