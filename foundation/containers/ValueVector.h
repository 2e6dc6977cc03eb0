#pragma once
// ValueVector<T>: a plain value vector; an index outside it gives an empty value.
#include "foundation/containers/UniArray.h"

template <typename T>
class ValueVector : public Uni::ArrayT<T> {};
