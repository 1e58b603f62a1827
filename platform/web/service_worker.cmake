# Writes the page's service worker: the files it keeps, each with the SHA-256
# of its contents, and a digest of them all in the name of its cache, so that any change to the page
# makes a new worker and a new cache.
# Usage: cmake -DTEMPLATE=... -DOUTPUT=... -DFOLDER=... -DFILES=a|b|... -DPROJECT_VERSION=... -P service_worker.cmake
string(REPLACE "|" ";" FILES "${FILES}")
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
