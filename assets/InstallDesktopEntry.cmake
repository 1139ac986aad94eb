# Run at install time: writes the desktop entry for the prefix being installed into (cmake --install
# --prefix, or the package's prefix under cpack), so that Exec= and Path= name the installed files.
# Expects RAVINELLE_ENTRY_TEMPLATE, RAVINELLE_ENTRY_WORK (a folder of the build tree), RAVINELLE_ID,
# RAVINELLE_BINDIR, RAVINELLE_DATADIR and RAVINELLE_APPSDIR (the last three relative to the prefix,
# or absolute).

foreach(dir RAVINELLE_BINDIR RAVINELLE_DATADIR RAVINELLE_APPSDIR)
    cmake_path(ABSOLUTE_PATH ${dir} BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
endforeach()
set(program "${RAVINELLE_BINDIR}/ravinelle")

if(program MATCHES "[\n\r\t]")
    message(FATAL_ERROR "A desktop entry cannot name ${program}: the path holds a line break or a tab")
endif()

# Exec= is a command line: a path with blanks or shell characters goes in double quotes, with " ` $ \
# escaped inside them, and a % is doubled (a bare % would start a field code).
set(exec "${program}")
string(REPLACE "%" "%%" exec "${exec}")
if(exec MATCHES "[] \"'\\\\><~|&;$*?#()`[]")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    string(REPLACE "\"" "\\\"" exec "${exec}")
    string(REPLACE "`" "\\`" exec "${exec}")
    string(REPLACE "$" "\\$" exec "${exec}")
    set(exec "\"${exec}\"")
endif()

# Both values are also desktop-file strings, in which a backslash is written twice.
string(REPLACE "\\" "\\\\" RAVINELLE_EXEC "${exec}")
string(REPLACE "\\" "\\\\" RAVINELLE_PATH "${RAVINELLE_DATADIR}")

set(entry "${RAVINELLE_ENTRY_WORK}/${RAVINELLE_ID}.desktop")
configure_file("${RAVINELLE_ENTRY_TEMPLATE}" "${entry}" @ONLY)
file(INSTALL DESTINATION "${RAVINELLE_APPSDIR}" TYPE FILE FILES "${entry}")
