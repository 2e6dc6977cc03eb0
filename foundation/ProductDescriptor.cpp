/*
 * Builds the one shared descriptor on first use, then returns it.
 */
#include "foundation/ProductDescriptor.h"

ProductDescriptor& GetProductDescriptor()
{
    static ProductDescriptor descriptor;
    return descriptor;
}
