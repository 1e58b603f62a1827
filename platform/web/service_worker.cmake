# Writes the page's service worker: the files it may keep, each with the
# SHA-256 of its contents, which of them it always keeps, the drawings of one
# picture of which it keeps those the page showed, and a digest of them all
# in the name of its cache, so that any change to the page makes a new
# worker and a new cache.
# Usage: cmake -DTEMPLATE=... -DOUTPUT=... -DFOLDER=... -DNEEDED=a|b|... -DDRAWINGS=c,d|e,f -DOTHERS=g|...
#        -DPROJECT_VERSION=... -P service_worker.cmake
string(REPLACE "|" ";" NEEDED "${NEEDED}")
string(REPLACE "|" ";" DRAWINGS "${DRAWINGS}")
string(REPLACE "|" ";" OTHERS "${OTHERS}")
set(FILES ${NEEDED} ${OTHERS})
set(PAGE_DRAWINGS "")
foreach(picture IN LISTS DRAWINGS)
    string(REPLACE "," ";" names "${picture}")
    list(APPEND FILES ${names})
    list(TRANSFORM names PREPEND "'")
    list(TRANSFORM names APPEND "'")
    list(JOIN names ", " names)
    list(APPEND PAGE_DRAWINGS "[${names}]")
endforeach()
list(JOIN PAGE_DRAWINGS ", " PAGE_DRAWINGS)
set(PAGE_NEEDED ${NEEDED})
list(TRANSFORM PAGE_NEEDED PREPEND "'")
list(TRANSFORM PAGE_NEEDED APPEND "'")
list(JOIN PAGE_NEEDED ", " PAGE_NEEDED)
set(digests "")
set(PAGE_FILES "")
foreach(file IN LISTS FILES)
    file(SHA256 ${FOLDER}/${file} digest)
    string(APPEND digests ${digest})
    if(PAGE_FILES)
        string(APPEND PAGE_FILES ", ")
    endif()
    string(APPEND PAGE_FILES "'${file}': '${digest}'")
endforeach()
string(SHA256 PAGE_DIGEST "${digests}")
string(SUBSTRING ${PAGE_DIGEST} 0 16 PAGE_DIGEST)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
