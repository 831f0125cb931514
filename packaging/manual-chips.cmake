# cmake -DPROGRAM=bexil -DPAGE=docs/bexil.1 -DOUTPUT=man/bexil.1 -P manual-chips.cmake
# Writes the man page with what 'PROGRAM chips' prints as its CHIPS table, in
# place of the lines between the page's "chips: begin" and "chips: end"
# comments, so that the installed page lists the catalogue of the program
# installed beside it.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(COMMAND ${PROGRAM} chips OUTPUT_VARIABLE table RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR table STREQUAL "")
    message(FATAL_ERROR "'${PROGRAM} chips' failed (${status}): the man page's chip table")
endif()
file(READ ${PAGE} page)
set(begin_mark ".\\\" chips: begin")
set(end_mark ".\\\" chips: end")
string(FIND "${page}" "${begin_mark}" begin)
string(FIND "${page}" "${end_mark}" end)
if(begin EQUAL -1 OR end LESS begin)
    message(FATAL_ERROR "${PAGE} lacks the chips: begin and chips: end comments")
endif()
# The comment lines themselves stay, so that the table can be found again.
string(SUBSTRING "${page}" ${begin} -1 from_begin)
string(FIND "${from_begin}" "\n" line_end)
math(EXPR begin "${begin} + ${line_end} + 1")
string(SUBSTRING "${page}" 0 ${begin} before)
string(SUBSTRING "${page}" ${end} -1 after)
file(WRITE ${OUTPUT}.new "${before}.EX\n${table}.EE\n${after}")
file(RENAME ${OUTPUT}.new ${OUTPUT})
