# Makes an edition's page from the shell: the program's script (JavaScript
# with its WebAssembly and data inside) and the page's own texts of that
# edition, the catalogue's kPage entries.
#   cmake -DSCRIPT=x.js -DSHELL=shell.html -DMESSAGES=messages_shell.def -DEDITION=ru|uk
#         -DOUT=x.html -P inline_page.cmake
# In the shell: {{{ LANG }}}, {{{ TEXT kPageName }}} (the text, as HTML),
# {{{ TEXTS }}} (every kPage text, as a JavaScript object) and {{{ SCRIPT }}}.
file(READ "${SHELL}" page)
file(READ "${SCRIPT}" script)

# The kPage entries: TALX1_MSG(kPageName, "Russian", "Ukrainian") on one line,
# without backslashes, quotes or semicolons inside the texts.
file(STRINGS "${MESSAGES}" lines ENCODING UTF-8 REGEX "^TALX1_MSG\\(kPage")
set(texts "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^TALX1_MSG\\((kPage[A-Za-z0-9]+), \"([^\"\\\\]*)\", \"([^\"\\\\]*)\"\\)$")
    message(FATAL_ERROR "${MESSAGES}: a page text this step cannot take: ${line}")
  endif()
  set(name "${CMAKE_MATCH_1}")
  if(EDITION STREQUAL "uk")
    set(text "${CMAKE_MATCH_3}")
  else()
    set(text "${CMAKE_MATCH_2}")
  endif()
  string(REPLACE "&" "&amp;" html "${text}")
  string(REPLACE "<" "&lt;" html "${html}")
  string(REPLACE ">" "&gt;" html "${html}")
  string(REPLACE "{{{ TEXT ${name} }}}" "${html}" page "${page}")
  string(REPLACE "<" "\\u003c" js "${text}")
  if(texts STREQUAL "")
    string(APPEND texts "{\n")
  else()
    string(APPEND texts ",\n")
  endif()
  string(APPEND texts "    \"${name}\": \"${js}\"")
endforeach()
string(APPEND texts "\n  }")
if(page MATCHES "{{{ TEXT ([A-Za-z0-9]+) }}}")
  message(FATAL_ERROR "${SHELL}: no page text ${CMAKE_MATCH_1} in ${MESSAGES}")
endif()
string(REPLACE "{{{ TEXTS }}}" "${texts}" page "${page}")
string(REPLACE "{{{ LANG }}}" "${EDITION}" page "${page}")

string(FIND "${page}" "{{{ SCRIPT }}}" at)
if(at LESS 0)
  message(FATAL_ERROR "${SHELL} has no {{{ SCRIPT }}} line")
endif()
string(SUBSTRING "${page}" 0 ${at} head)
math(EXPR tail_at "${at} + 14")
string(SUBSTRING "${page}" ${tail_at} -1 tail)
file(WRITE "${OUT}.tmp" "${head}${script}${tail}")
file(RENAME "${OUT}.tmp" "${OUT}")
