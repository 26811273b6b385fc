# Runs kx5n-screenshot as scripts/screenshot.sh does and checks what it leaves: a PNG of the main
# window's size in each language, and a refusal with its message when the picture cannot be made.
#   cmake -DTOOL=path/to/kx5n-screenshot -DWORK=scratch/folder -P CheckScreenshot.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# The PNG signature and the IHDR chunk that must follow it; width and height come next.
set(png_start "89504e470d0a1a0a0000000d49484452")

foreach(language English Chinese)
    set(out ${WORK}/${language}.png)
    execute_process(COMMAND ${TOOL} --language ${language} ${out}
                    RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${language}: exit ${rc}: ${err}")
    endif()
    file(READ ${out} head LIMIT 24 HEX)
    string(SUBSTRING "${head}" 0 32 start)
    string(SUBSTRING "${head}" 32 8 width)
    string(SUBSTRING "${head}" 40 8 height)
    if(NOT start STREQUAL png_start)
        message(FATAL_ERROR "${language}: not a PNG file: ${head}")
    endif()
    # 1320 x 800 pixels.
    if(NOT width STREQUAL "00000528" OR NOT height STREQUAL "00000320")
        message(FATAL_ERROR "${language}: size 0x${width} x 0x${height}, not 1320 x 800")
    endif()
    file(SIZE ${out} bytes)
    # A window of blank grey compresses to a few kilobytes; channels, menus and text do not.
    if(bytes LESS 20000)
        message(FATAL_ERROR "${language}: only ${bytes} bytes: the window looks empty")
    endif()
endforeach()

# name | arguments | exit code | text on standard error
set(refusals
    "no file|--language English|1|Usage: kx5n-screenshot"
    "unknown language|--language Klingon ${WORK}/x.png|1|no language file Klingon.Ini"
    "unwritable file|${WORK}/missing/x.png|2|cannot write ${WORK}/missing/x.png")
foreach(refusal IN LISTS refusals)
    string(REPLACE "|" ";" fields "${refusal}")
    list(GET fields 0 name)
    list(GET fields 1 command_line)
    list(GET fields 2 expected_rc)
    list(GET fields 3 expected_err)
    separate_arguments(arguments UNIX_COMMAND "${command_line}")
    execute_process(COMMAND ${TOOL} ${arguments} RESULT_VARIABLE rc ERROR_VARIABLE err)
    string(FIND "${err}" "${expected_err}" at)
    if(NOT rc EQUAL expected_rc OR at EQUAL -1)
        message(FATAL_ERROR
            "${name}: exit ${rc}, wanted ${expected_rc} and \"${expected_err}\":\n${err}")
    endif()
endforeach()
