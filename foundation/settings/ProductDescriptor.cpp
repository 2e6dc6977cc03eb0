/*
 * Hands out one descriptor for the whole process, constructed at the first call.
 */
#include "foundation/settings/ProductDescriptor.h"

ProductDescriptor& GetProductDescriptor()
{
    static ProductDescriptor descriptor;
    return descriptor;
}
