# What the installed programs bring besides themselves: manual pages, bash completion for the
# command-line tool, AppStream metadata, and the copyright and change log a Debian package
# carries; then the package itself, made by "cpack -G DEB" (scripts/package.sh) from a build that
# already exists. Included after the programs' folders, so it knows which programs this build has.

# The day this version was released: the AppStream metadata, the manual pages and the change log
# give it.
set(KX5N_RELEASE_DATE 2026-12-12)
set(KX5N_RELEASE_DATE_RFC2822 "Sat, 12 Dec 2026 12:00:00 +0000") # the same day, as Debian writes it
set(KX5N_MAINTAINER "KX-5N Programming Software Maintainers <maintainers@kx5n.org>")

set(kx5n_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(kx5n_generated ${CMAKE_BINARY_DIR}/packaging)

# Debian wants manual pages and change logs compressed with gzip -9n: no name and no time stamp
# in the header, so every build makes the same bytes.
find_program(KX5N_GZIP gzip REQUIRED)
set(kx5n_compressed)
function(kx5n_gzip source output)
    add_custom_command(OUTPUT ${output}
        COMMAND ${KX5N_GZIP} -9n -c ${source} > ${output}
        DEPENDS ${source}
        COMMENT "Compressing ${output}")
    set(kx5n_compressed ${kx5n_compressed} ${output} PARENT_SCOPE)
endfunction()

# Manual pages: hand-written, with the version and the release date filled in.
set(kx5n_man_pages)
foreach(program kx5n kx5n-cli kx5n-radiosim)
    if(NOT TARGET ${program})
        continue()
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/docs/man/${program}.1 ${kx5n_generated}/man/${program}.1
                   @ONLY)
    kx5n_gzip(${kx5n_generated}/man/${program}.1 ${kx5n_generated}/man/${program}.1.gz)
    list(APPEND kx5n_man_pages ${kx5n_generated}/man/${program}.1.gz)
endforeach()
install(FILES ${kx5n_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The package's version has no Debian revision: it is made here, not from another project's
# release, so Debian counts it as native, and a native package's change log is "changelog.gz".
configure_file(${kx5n_packaging}/changelog.in ${kx5n_generated}/changelog @ONLY)
kx5n_gzip(${kx5n_generated}/changelog ${kx5n_generated}/changelog.gz)
install(FILES ${kx5n_packaging}/copyright ${kx5n_generated}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
add_custom_target(kx5n_packaging_files ALL DEPENDS ${kx5n_compressed})

if(TARGET kx5n-cli)
    install(FILES ${kx5n_packaging}/kx5n-cli.bash-completion
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME kx5n-cli)
endif()

# The udev rule that keeps ModemManager off the common cable chips and gives the person at the
# desktop access to them; Debian keeps packaged rules under /usr/lib, whatever the library folder.
# The maintainer scripts have a running udev load it, and forget it again.
install(FILES ${kx5n_packaging}/60-kx5n-cable.rules DESTINATION lib/udev/rules.d)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${kx5n_packaging}/postinst;${kx5n_packaging}/postrm")

# The software centre's entry for the desktop program; its id names the desktop entry too.
if(TARGET kx5n)
    configure_file(${PROJECT_SOURCE_DIR}/resources/org.kx5n.kx5n.metainfo.xml.in
                   ${kx5n_generated}/org.kx5n.kx5n.metainfo.xml @ONLY)
    install(FILES ${kx5n_generated}/org.kx5n.kx5n.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# Hardened programs, as distributions build them: a stack protector, checked string and memory
# functions, and relocations made read-only before the program starts. Only the programs and the
# libraries they are made of: the tests' own code is never installed. Not with the sanitizers or
# the fuzzer, which instrument the same functions; the checked functions only where the compiler
# optimises, as they need it.
if(NOT KX5N_SANITIZE AND NOT ENABLE_FUZZING)
    foreach(target kx5n_model kx5n_link kx5n_report kx5n_ui kx5n_cli_core kx5n_radiosim
                   kx5n kx5n-cli kx5n-radiosim)
        if(TARGET ${target})
            target_compile_options(${target} PRIVATE -fstack-protector-strong
                $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
        endif()
    endforeach()
    foreach(program kx5n kx5n-cli kx5n-radiosim)
        if(TARGET ${program})
            target_link_options(${program} PRIVATE LINKER:-z,relro LINKER:-z,now)
        endif()
    endforeach()
endif()

# Everything the package installs, so that scripts/package.sh brings exactly that up to date
# before it packs, without building the tests.
add_custom_target(kx5n_installables)
add_dependencies(kx5n_installables kx5n_packaging_files)
foreach(program kx5n kx5n-cli kx5n-radiosim)
    if(TARGET ${program})
        add_dependencies(kx5n_installables ${program})
    endif()
endforeach()

# The Debian package: kx5n_<version>_amd64.deb, installing under /usr. Its library dependencies
# are found by dpkg-shlibdeps from the stripped programs. The toolkit's platform plugins are
# loaded at run time, so no library names them: without them the desktop program cannot open a
# window.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kx5n)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KX5N_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programming software for KX-5N handheld radios")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Reads the whole configuration of a KX-5N handheld FM radio over a serial\n"
    "programming cable, edits it in several windows (memory channels with their\n"
    "tones, the frequency channel, FM broadcast channels and the radio-wide\n"
    "function settings), saves it to a data file, prints it and writes it back.\n"
    "The user interface is in English or Chinese.\n"
    "\n"
    "The package also holds kx5n-cli, a command-line tool for scripts and for\n"
    "writing one configuration to several radios at once, and kx5n-radiosim, a\n"
    "simulated radio on a pseudo-terminal for trying everything without hardware.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The toolkit's own texts (standard buttons, file dialogs) in Chinese, and a font with the
# Chinese characters.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-noto-cjk | fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
