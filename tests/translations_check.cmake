# Fails when the translators' file is not what lupdate makes of the sources: a text in a tr() or
# the string table that it lacks, an entry whose text is gone, or one left unfinished. Runs
# lupdate on a copy, so the file in the repository stays as it is.
#   cmake -DLUPDATE=... -DTS=... -DWORK=... -DOPTIONS=... -DSOURCES=... -P translations_check.cmake
file(MAKE_DIRECTORY ${WORK})
get_filename_component(name ${TS} NAME)
set(copy ${WORK}/${name})
file(COPY_FILE ${TS} ${copy})
execute_process(COMMAND ${LUPDATE} ${OPTIONS} ${SOURCES} -ts ${copy}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lupdate failed: ${output}")
endif()
file(READ ${TS} kept)
file(READ ${copy} updated)
if(NOT kept STREQUAL updated)
    execute_process(COMMAND diff -u ${TS} ${copy} OUTPUT_VARIABLE difference)
    message(FATAL_ERROR "${name} is not up to date with the sources; run the q720_lupdate "
        "target and translate what it adds:\n${difference}")
endif()
foreach(state unfinished vanished obsolete)
    string(REGEX MATCHALL "<message>[^<]*<source>[^<]*</source>[^<]*<translation type=\"${state}\""
        found "${kept}")
    if(found)
        message(FATAL_ERROR "${name} has ${state} entries:\n${found}")
    endif()
endforeach()
