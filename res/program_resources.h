// The program's resource tables, as it registers them with the window layer.
#pragma once

#include <span>

#include "platform/resources.h"

std::span<const DialogTemplate> DialogTemplates();
// The icon and the logo, embedded at build time (cmake/embed_resources.cmake).
std::span<const ResourceData> EmbeddedResourceData();
// Templates, pictures and the string table together.
const ResourceTables& ProgramResources();
