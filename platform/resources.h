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
// A string of the string table, or an empty view.
std::string_view FindResourceString(int id);
