# Checks the catalogues against the sources, as ctest runs it:
#   cmake -DCHECK=template|catalogues -DSOURCE_DIR=<project> -DWORK_DIR=<scratch folder>
#         -DXGETTEXT=... -DMSGFMT=... -DMSGCMP=... -P CheckCatalogues.cmake
# template:   po/brevimo.pot holds exactly what the sources mark today (its date aside).
# catalogues: every po/<lang>.po passes msgfmt --check and translates every text of the template,
#             with no fuzzy or untranslated entry left.
file(MAKE_DIRECTORY ${WORK_DIR})
set(pot ${SOURCE_DIR}/po/brevimo.pot)

function(read_without_date file out)
    file(READ ${file} text)
    string(REGEX REPLACE "\"POT-Creation-Date: [^\n]*\n" "" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(CHECK STREQUAL "template")
    set(fresh ${WORK_DIR}/brevimo.pot)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -DXGETTEXT=${XGETTEXT} -DSOURCE_DIR=${SOURCE_DIR} -DOUTPUT=${fresh}
                -P ${SOURCE_DIR}/po/Extract.cmake
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "extraction failed")
    endif()
    read_without_date(${pot} kept)
    read_without_date(${fresh} extracted)
    if(NOT kept STREQUAL extracted)
        file(WRITE ${WORK_DIR}/kept.pot "${kept}")
        file(WRITE ${WORK_DIR}/extracted.pot "${extracted}")
        execute_process(COMMAND diff -u ${WORK_DIR}/kept.pot ${WORK_DIR}/extracted.pot)
        message(FATAL_ERROR "po/brevimo.pot does not match the sources (diff above: + is what the sources "
                            "mark now). Run: cmake --build build --target brevimo_pot, then for each catalogue "
                            "msgmerge --update --no-fuzzy-matching --backup=none po/<lang>.po po/brevimo.pot, "
                            "and translate the new texts.")
    endif()
elseif(CHECK STREQUAL "catalogues")
    file(GLOB catalogues ${SOURCE_DIR}/po/*.po)
    if(NOT catalogues)
        message(FATAL_ERROR "no catalogue in ${SOURCE_DIR}/po")
    endif()
    set(failures)
    foreach(po IN LISTS catalogues)
        get_filename_component(name ${po} NAME)
        execute_process(
            COMMAND ${MSGFMT} --check --statistics -o ${WORK_DIR}/check.mo ${po}
            RESULT_VARIABLE result ERROR_VARIABLE report)
        string(STRIP "${report}" report)
        if(NOT result EQUAL 0)
            list(APPEND failures "${name}: msgfmt --check failed:\n${report}")
        elseif(report MATCHES "fuzzy|untranslated")
            list(APPEND failures "${name}: ${report}")
        endif()
        execute_process(
            COMMAND ${MSGCMP} --no-fuzzy-matching ${po} ${pot}
            RESULT_VARIABLE result ERROR_VARIABLE missing)
        if(NOT result EQUAL 0)
            list(APPEND failures "${name}: texts of the template without translation:\n${missing}")
        endif()
        message(STATUS "${name}: ${report}")
    endforeach()
    if(failures)
        list(JOIN failures "\n" text)
        message(FATAL_ERROR "${text}")
    endif()
else()
    message(FATAL_ERROR "CHECK must be template or catalogues")
endif()
