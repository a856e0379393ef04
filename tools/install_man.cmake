# Run by cmake --install after the variables TALX1_* are set: configures the
# man pages with the installed paths of CMAKE_INSTALL_PREFIX and installs
# them (DESTDIR is honoured and the pages go into install_manifest.txt).
function(talx1_installed_dir out relative)
  if(IS_ABSOLUTE "${relative}")
    set(${out} "${relative}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${relative}" PARENT_SCOPE)
  endif()
endfunction()
talx1_installed_dir(TALX1_BINDIR "${TALX1_BINDIR_REL}")
talx1_installed_dir(TALX1_DATADIR "${TALX1_DATADIR_REL}")
talx1_installed_dir(TALX1_MANDIR "${TALX1_MANDIR_REL}")
configure_file("${TALX1_MAN_SOURCE}/talx1.1.in" "${TALX1_MAN_BUILD}/talx1.1" @ONLY)
configure_file("${TALX1_MAN_SOURCE}/talx1-replay.1.in" "${TALX1_MAN_BUILD}/talx1-replay.1" @ONLY)
file(INSTALL DESTINATION "${TALX1_MANDIR}/man1" TYPE FILE
     FILES "${TALX1_MAN_BUILD}/talx1.1" "${TALX1_MAN_SOURCE}/talx1-uk.1"
           "${TALX1_MAN_BUILD}/talx1-replay.1" "${TALX1_MAN_SOURCE}/talx1-replay-uk.1")
