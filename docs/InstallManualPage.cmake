# Run at install time: writes the manual page for the prefix being installed into (cmake --install
# --prefix, or the package's prefix under cpack), so that it names the installed folder and menu
# entry, and installs it compressed. Expects RAVINELLE_PAGE_TEMPLATE, RAVINELLE_PAGE_WORK (a folder
# of the build tree), RAVINELLE_ID, PROJECT_VERSION, RAVINELLE_DATADIR, RAVINELLE_APPSDIR and
# RAVINELLE_MANDIR (the last three relative to the prefix, or absolute).

foreach(dir RAVINELLE_DATADIR RAVINELLE_APPSDIR RAVINELLE_MANDIR)
    cmake_path(ABSOLUTE_PATH ${dir} BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
endforeach()

# A path in running text: never hyphenated, roff's escape character, hyphen-minus and apostrophe
# written out, a double quote written so that it does not end a quoted macro argument.
function(roff_text out text)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    string(REPLACE "\"" "\\(dq" text "${text}")
    string(REPLACE "'" "\\(aq" text "${text}")
    set(${out} "\\%${text}" PARENT_SCOPE)
endfunction()

set(shell "${RAVINELLE_DATADIR}")
if(shell MATCHES "[^A-Za-z0-9_./+-]")  # single quotes, each ' inside written '\''
    string(REPLACE "'" "'\\''" shell "${shell}")
    set(shell "'${shell}'")
endif()
roff_text(RAVINELLE_DATADIR_SHELL "${shell}")
roff_text(RAVINELLE_ENTRY "${RAVINELLE_APPSDIR}/${RAVINELLE_ID}.desktop")
roff_text(RAVINELLE_DATADIR "${RAVINELLE_DATADIR}")

set(page "${RAVINELLE_PAGE_WORK}/ravinelle.1")
configure_file("${RAVINELLE_PAGE_TEMPLATE}" "${page}" @ONLY)
# -n: no name or time stamp in the header, so that the same page compresses to the same bytes.
execute_process(COMMAND gzip -9 -n -c "${page}" OUTPUT_FILE "${page}.gz" RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "gzip could not compress ${page}")
endif()
file(INSTALL DESTINATION "${RAVINELLE_MANDIR}/man1" TYPE FILE FILES "${page}.gz")
