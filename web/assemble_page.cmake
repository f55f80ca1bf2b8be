# Writes OUTPUT: SOURCE_DIR/page.html with its placeholders replaced by the
# style (page.css), the page's script (page_draw.js, then page.js) and the
# worker's source, which is worker.js after MODULE (the emscripten module,
# wasm inlined). The worker's source sits in a script element of a type the
# browser does not run; the page starts it from a Blob URL, which works from
# file:// too.

file(READ ${SOURCE_DIR}/page.html page)
file(READ ${SOURCE_DIR}/page.css style)
file(READ ${SOURCE_DIR}/page_draw.js drawing)
file(READ ${SOURCE_DIR}/page.js script)
string(PREPEND script "${drawing}\n")
file(READ ${MODULE} module)
file(READ ${SOURCE_DIR}/worker.js worker)

# Inside a script or style element the HTML parser looks for "</" and "<!--":
# none of the inlined texts may hold them, or the page would end early.
foreach(text style script module worker)
  string(TOLOWER "${${text}}" lower)
  string(FIND "${lower}" "</script" script_end)
  string(FIND "${lower}" "</style" style_end)
  string(FIND "${lower}" "<!--" comment)
  if(NOT script_end EQUAL -1 OR NOT style_end EQUAL -1 OR NOT comment EQUAL -1)
    message(FATAL_ERROR "assemble_page: ${text} holds </script, </style or <!--")
  endif()
endforeach()

foreach(placeholder STYLE WORKER SCRIPT)
  string(FIND "${page}" "@${placeholder}@" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "assemble_page: page.html lacks @${placeholder}@")
  endif()
endforeach()
string(REPLACE "@STYLE@" "${style}" page "${page}")
string(REPLACE "@WORKER@" "${module}\n${worker}" page "${page}")
string(REPLACE "@SCRIPT@" "${script}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
