# Runs a template folder's test cases; see wiz_add_template_test() in
# WizTemplateTest.cmake. With WIZ_UPDATE_EXPECTED=1 in the environment it
# writes each case's expected tree instead (wiz --test-template ... --bless).
#   cmake -DWIZ_PROGRAM=<wiz> -DWIZ_FOLDER=<folder> -P wiz_template_cases.cmake
cmake_minimum_required(VERSION 3.19)
set(bless "")
if("$ENV{WIZ_UPDATE_EXPECTED}")
    set(bless --bless)
endif()
# Each case seals its own run; this one only reads the folder.
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            QT_QPA_PLATFORM=offscreen "${WIZ_PROGRAM}" --test-template "${WIZ_FOLDER}" ${bless}
    RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
    message(FATAL_ERROR "wiz --test-template ${WIZ_FOLDER} ${bless} exited with ${status}")
endif()
