#pragma once
// One condition of a cloud database table's row filter. The table keeps a list of them;
// nothing in this program fills one yet.
#include "platform/CString.h"

struct SqlFilterItem {
    CString m_field;
    int m_compare = 0;
    int m_link = 0;
    CString m_value;
    int m_kind = 0;
};
