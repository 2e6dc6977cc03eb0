/*
 * Assigns images to commands by passing each table row on in order.
 */
#include "ui/app/FrameworkCommandImages.h"

#include "ui/theme/CommandImageMap.h"

void SetCommandImages(const CommandImageDefault* table, size_t count)
{
    for (size_t i = 0; i < count; ++i) SetCommandImage(table[i].command, table[i].image);
}
