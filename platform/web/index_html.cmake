# Writes index.html from its template, with the first window the protocol
# tool made from the templates (FIRST_WINDOW) in its place.
# Usage: cmake -DTEMPLATE=index.html.in -DFIRST_WINDOW=first-window.html
#              -DOUTPUT=index.html -DPROJECT_VERSION=x.y.z -P index_html.cmake
file(READ ${FIRST_WINDOW} FIRST_WINDOW)
configure_file(${TEMPLATE} ${OUTPUT}.part @ONLY)
file(RENAME ${OUTPUT}.part ${OUTPUT})
