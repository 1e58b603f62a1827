# Checks that includes run one way between the folders:
#   logic (catalogue/, core/, combat/combat_ratings*) -> the standard library
#     (core/ also -> catalogue/)
#   platform/*.h, platform/common/ -> the standard library, platform/
#   platform/<backend>/ -> its toolkit, platform/*.h, platform/common/, itself
#   platform/web/protocol/ (the generator of the page's numbers and ids,
#     its geometry and its first window) -> the standard library,
#     platform/*.h, platform/common/, platform/web/, res/resource.h,
#     res/program_resources.h (the templates), and the logic layer's
#     core/ and catalogue/ (the first grid)
#   res/ -> the standard library, platform/*.h, itself, the version header
#   combat/ (the rating window), ui/ -> the standard library, platform/*.h,
#     res/, the logic layer, combat/, ui/
#   cli/ -> the standard library, the logic layer, platform/field_text.h,
#     the version header
# Fails naming each include that runs against this, and each C++ file in
# these folders (subfolders too) that no rule covers, so that a new file
# cannot slip past the rules.
# Usage: cmake -DSOURCE_DIR=... -P check_includes.cmake

# A folder rule: files, the quoted includes allowed, the angle includes
# allowed (the standard library: a bare lower-case name).
set(std "^[a-z_0-9]+$")
set(rules
    "catalogue/*"                 "^catalogue/"                                          "${std}"
    "core/*"                      "^(core|catalogue)/"                                   "${std}"
    "combat/combat_ratings*"      "^combat/combat_ratings\\.h$"                          "${std}"
    "platform/field_text.h"       "^$"                                                   "${std}"
    "platform/common/*"           "^platform/([^/]+\\.h|common/)"                        "${std}"
    "platform/*.h"                "^platform/[^/]+\\.h$"                                 "${std}|^(windows|commctrl)\\.h$"
    "platform/qt/*"               "^platform/([^/]+\\.h|common/|qt/)"                    "."
    "platform/win32/*"            "^platform/([^/]+\\.h|common/|win32/)"                 "."
    "platform/web/*"              "^platform/([^/]+\\.h|common/|web/)"                   "."
    "platform/web/protocol/*"     "^(platform/([^/]+\\.h|common/|web/)|res/(resource|program_resources)\\.h$|core/|catalogue/)" "${std}"
    "res/*"                       "^(platform/[^/]+\\.h|res/|version\\.h$|resource\\.h$)" "${std}"
    "combat/combat_level_dlg.*"   "^(platform/[^/]+\\.h|res/|core/|catalogue/|combat/)"  "${std}"
    "ui/*"                        "^(platform/[^/]+\\.h|res/|core/|catalogue/|combat/|ui/)" "${std}"
    "cli/*"                       "^(cli/|core/|catalogue/|combat/combat_ratings\\.h$|platform/field_text\\.h$|version\\.h$)" "${std}")

set(cxx "\\.(c|cc|cpp|cxx|h|hh|hpp|hxx|inl|ipp)$")
set(failures "")
file(GLOB_RECURSE unmatched RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/catalogue/* ${SOURCE_DIR}/cli/*
     ${SOURCE_DIR}/combat/* ${SOURCE_DIR}/core/* ${SOURCE_DIR}/platform/* ${SOURCE_DIR}/res/* ${SOURCE_DIR}/ui/*)
list(FILTER unmatched INCLUDE REGEX "${cxx}")
list(LENGTH rules count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 3)
    math(EXPR j "${i} + 1")
    math(EXPR k "${i} + 2")
    list(GET rules ${i} pattern)
    list(GET rules ${j} quoted)
    list(GET rules ${k} angled)
    file(GLOB files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${pattern})
    list(FILTER files INCLUDE REGEX "${cxx}")
    if(files)
        list(REMOVE_ITEM unmatched ${files})
    endif()
    foreach(file IN LISTS files)
        file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^#include [<\"]")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^#include [<\"]([^>\"]*)[>\"].*" "\\1" name "${line}")
            if(line MATCHES "^#include <")
                set(allowed "${angled}")
            else()
                set(allowed "${quoted}")
            endif()
            if(NOT name MATCHES "${allowed}")
                string(APPEND failures "  ${file}: ${line}\n")
            endif()
        endforeach()
    endforeach()
endforeach()
foreach(file IN LISTS unmatched)
    string(APPEND failures "  ${file}: no rule here says what it may include\n")
endforeach()
if(failures)
    message(FATAL_ERROR "Includes against the layering:\n${failures}")
endif()
