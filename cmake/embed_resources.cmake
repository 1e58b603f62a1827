# Writes a C++ source that holds the bytes of the icon and the logo, so the
# program opens no file at run time.
# Usage: cmake -DICON=... -DBITMAP=... -DOUTPUT=... -P embed_resources.cmake
function(bytes_of file out)
    file(READ ${file} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
    string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " hex "${hex}")
    set(${out} "${hex}" PARENT_SCOPE)
endfunction()

bytes_of(${ICON} icon_bytes)
bytes_of(${BITMAP} bitmap_bytes)
file(WRITE ${OUTPUT}.tmp "// Generated from res/zenkel.ico and res/logo.bmp.
#include \"platform/dialog_template.h\"
#include \"res/resource.h\"

namespace {
constexpr unsigned char IconData[] = {
    ${icon_bytes}
};
constexpr unsigned char BitmapData[] = {
    ${bitmap_bytes}
};
}  // namespace

std::span<const unsigned char> FindResourceData(ResourceKind kind, int id)
{
    if (kind == ResourceKind::Icon && id == IDR_MAINFRAME)
        return IconData;
    if (kind == ResourceKind::Bitmap && id == IDB_LOGO)
        return BitmapData;
    return {};
}
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
