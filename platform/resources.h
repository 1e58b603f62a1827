// The program's resources as the window layer finds them: dialog templates,
// embedded pictures and the string table. The layer holds no resources of
// its own; the program registers its tables once, before the first window.
#pragma once

#include <span>
#include <string_view>

struct DialogTemplate;

enum class ResourceKind { Icon, Bitmap };

struct ResourceData {
    ResourceKind kind;
    int id;
    std::span<const unsigned char> bytes;  // the whole .ico or .bmp file
    // A bitmap drawn at `scale` times its pixels, to be shown at the size of
    // scale 1 on a screen of that many device pixels per pixel.
    int scale = 1;
    // Where the bytes are not carried (the page's program), the file beside
    // the program that holds them, as the page names it.
    std::string_view file = {};
};

struct ResourceString {
    int id;
    std::string_view text;
};

struct ResourceTables {
    std::span<const DialogTemplate> dialogs;
    std::span<const ResourceData> data;
    std::span<const ResourceString> strings;
};

// `tables` must outlive every window; a later call replaces the tables.
void RegisterResources(const ResourceTables& tables);

// nullptr for an unknown id, or before any tables are registered.
const DialogTemplate* FindDialogTemplate(int id);
// The bytes of an embedded .ico or .bmp file, or an empty span.
std::span<const unsigned char> FindResourceData(ResourceKind kind, int id);
// The same drawn at `scale` times its pixels, or an empty span.
std::span<const unsigned char> FindResourceData(ResourceKind kind, int id, int scale);
// The file beside the program that holds resource `id` at `scale`, or an
// empty view.
std::string_view FindResourceFile(ResourceKind kind, int id, int scale);
// The scale a bitmap is drawn at for a screen of `ratio` device pixels per
// pixel: the nearest one drawn, from 1 to 3.
int PictureScale(double ratio);
// A string of the string table, or an empty view.
std::string_view FindResourceString(int id);
