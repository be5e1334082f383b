# Makes a text file that a Windows user can open with a double click: run as
#   cmake -DSOURCE=in -DOUTPUT=out.txt [-DGROFF=groff] [-DPAGES=README,autocad] -P windows_text.cmake
#
# A manual page (GROFF set to the groff program) is rendered as plain ASCII
# text, 78 columns, without overstriking; any other file is taken as it is.
# Every name NAME.md of PAGES in the text becomes NAME.txt, the name the page
# has beside it. The result has CR LF line ends and starts with the UTF-8 byte
# order mark, by which Windows editors tell UTF-8 from the ANSI code page.
if(NOT DEFINED SOURCE OR NOT DEFINED OUTPUT)
  message(FATAL_ERROR "windows_text.cmake needs -DSOURCE=... and -DOUTPUT=...")
endif()

if(GROFF)
  execute_process(
    COMMAND "${GROFF}" -man -Tascii -P-cbou -ww "${SOURCE}"
    OUTPUT_VARIABLE text
    ERROR_VARIABLE warnings
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff could not render ${SOURCE} (status ${status}):\n${warnings}")
  endif()
else()
  file(READ "${SOURCE}" text)
endif()

string(REPLACE "," ";" pages "${PAGES}")
foreach(page IN LISTS pages)
  string(REPLACE "${page}.md" "${page}.txt" text "${text}")
endforeach()

string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 byte_order_mark)
file(WRITE "${OUTPUT}" "${byte_order_mark}${text}")
