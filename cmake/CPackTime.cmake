# Read by cpack (CPACK_PROJECT_CONFIG_FILE): the package carries the sources' time, the one the
# build worked out, unless SOURCE_DATE_EPOCH is set for cpack itself.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_RAVINELLE_SOURCE_DATE_EPOCH}")
endif()
