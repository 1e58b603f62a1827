/*
 * Looks up dialog templates, strings and binary data by searching the tables that
 * RegisterResources was last given, from front to back. Only a pointer to the tables is kept, so
 * they must outlive the lookups. A miss, or a lookup before registration, gives a null pointer or
 * an empty view.
 */
#include "platform/resources.h"

#include "platform/dialog_template.h"

namespace {
// Constant initialisation comes before any dynamic initialisation, so a registration made while
// static objects are being constructed is not overwritten later.
constinit const ResourceTables* g_tables = nullptr;

const ResourceData* FindResource(ResourceKind kind, int id, int scale)
{
    if (!g_tables)
        return nullptr;
    for (const ResourceData& data : g_tables->data) {
        // The scale must match exactly: a picture stored only at scale 1 is not found when 2 is
        // asked for.
        if (data.kind == kind && data.id == id && data.scale == scale)
            return &data;
    }
    return nullptr;
}
}  // namespace

void RegisterResources(const ResourceTables& tables)
{
    g_tables = &tables;
}

const DialogTemplate* FindDialogTemplate(int id)
{
    if (!g_tables)
        return nullptr;
    for (const DialogTemplate& tmpl : g_tables->dialogs) {
        if (tmpl.id == id)
            return &tmpl;
    }
    return nullptr;
}

std::span<const unsigned char> FindResourceData(ResourceKind kind, int id)
{
    return FindResourceData(kind, id, 1);
}

std::span<const unsigned char> FindResourceData(ResourceKind kind, int id, int scale)
{
    const ResourceData* data = FindResource(kind, id, scale);
    return data ? data->bytes : std::span<const unsigned char>{};
}

std::string_view FindResourceFile(ResourceKind kind, int id, int scale)
{
    const ResourceData* data = FindResource(kind, id, scale);
    return data ? data->file : std::string_view{};
}

// Each bound belongs to the lower scale: 1.25 gives 1, 1.5 and 2.25 give 2, and 2.5 gives 3. The
// negated first test also sends a NaN ratio to 1.
int PictureScale(double ratio)
{
    // Below one and a half the 1x drawing is enlarged least; above, the
    // finer drawing is reduced rather than the coarser one enlarged.
    if (!(ratio > 1.25))
        return 1;
    return ratio > 2.25 ? 3 : 2;
}

std::string_view FindResourceString(int id)
{
    if (!g_tables)
        return {};
    for (const ResourceString& string : g_tables->strings) {
        if (string.id == id)
            return string.text;
    }
    return {};
}
