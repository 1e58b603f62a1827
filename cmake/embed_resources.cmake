# Writes a C++ source that holds the bytes of the icon and the logo, so the
# program opens no file at run time. BITMAP_2X and BITMAP_3X, when given, are
# the logo drawn at 2 and 3 times its pixels; or BITMAP_FILE_2X and
# BITMAP_FILE_3X name the files beside the program that hold them, and
# BITMAP_FILE the one that holds the logo itself, whose bytes are then left out.
# Usage: cmake -DICON=... -DBITMAP=... [-DBITMAP_2X=... -DBITMAP_3X=... | -DBITMAP_FILE_2X=... -DBITMAP_FILE_3X=...]
#        [-DBITMAP_FILE=...] -DOUTPUT=... -P embed_resources.cmake
function(bytes_of file out)
    file(READ ${file} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
    string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " hex "${hex}")
    set(${out} "${hex}" PARENT_SCOPE)
endfunction()

bytes_of(${ICON} icon_bytes)
if(BITMAP_FILE)
    set(bitmap_data "")
    set(bitmap_entry "    {ResourceKind::Bitmap, IDB_LOGO, {}, 1, \"${BITMAP_FILE}\"},\n")
else()
    bytes_of(${BITMAP} bitmap_bytes)
    set(bitmap_data "constexpr unsigned char BitmapData[] = {
    ${bitmap_bytes}
};
")
    set(bitmap_entry "    {ResourceKind::Bitmap, IDB_LOGO, BitmapData},\n")
endif()
set(scaled_data "")
set(scaled_entries "")
if(BITMAP_2X AND BITMAP_3X)
    bytes_of(${BITMAP_2X} bitmap_2x_bytes)
    bytes_of(${BITMAP_3X} bitmap_3x_bytes)
    set(scaled_data "constexpr unsigned char Bitmap2xData[] = {
    ${bitmap_2x_bytes}
};
constexpr unsigned char Bitmap3xData[] = {
    ${bitmap_3x_bytes}
};
")
    set(scaled_entries "    {ResourceKind::Bitmap, IDB_LOGO, Bitmap2xData, 2},
    {ResourceKind::Bitmap, IDB_LOGO, Bitmap3xData, 3},
")
elseif(BITMAP_FILE_2X AND BITMAP_FILE_3X)
    set(scaled_entries "    {ResourceKind::Bitmap, IDB_LOGO, {}, 2, \"${BITMAP_FILE_2X}\"},
    {ResourceKind::Bitmap, IDB_LOGO, {}, 3, \"${BITMAP_FILE_3X}\"},
")
endif()
file(WRITE ${OUTPUT}.tmp "// Generated from res/zenkel.ico and res/logo*.bmp.
#include \"platform/resources.h\"
#include \"res/program_resources.h\"
#include \"res/resource.h\"

namespace {
constexpr unsigned char IconData[] = {
    ${icon_bytes}
};
${bitmap_data}${scaled_data}constexpr ResourceData Embedded[] = {
    {ResourceKind::Icon, IDR_MAINFRAME, IconData},
${bitmap_entry}${scaled_entries}};
}  // namespace

std::span<const ResourceData> EmbeddedResourceData()
{
    return Embedded;
}
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
