# Extracts the program's texts into a catalogue template:
#   cmake -DXGETTEXT=<xgettext> -DSOURCE_DIR=<project> -DOUTPUT=<file.pot> -P po/Extract.cmake
# The one place that says which sources hold texts and how they are marked, for the brevimo_pot
# target and for the test that compares the template with the sources.
foreach(var XGETTEXT SOURCE_DIR OUTPUT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "Extract.cmake needs -D${var}=...")
    endif()
endforeach()

# Relative names sorted: the template does not depend on where or in which order the files lie.
set(globs)
foreach(folder app common control countdown desktop settings sound state system)
    list(APPEND globs ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
endforeach()
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} LIST_DIRECTORIES false ${globs})
list(SORT sources)

execute_process(
    COMMAND ${XGETTEXT} --from-code=UTF-8 --language=C++ --keyword=gettext --keyword=ngettext:1,2 --keyword=N_ --add-comments=TRANSLATORS: --package-name=Brevimo
            --no-location --sort-output -o ${OUTPUT} ${sources}
    WORKING_DIRECTORY ${SOURCE_DIR}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "xgettext failed (${result})")
endif()
