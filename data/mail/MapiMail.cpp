#include "data/mail/MapiMail.h"

void MapiMailTo(const CString& address)
{
    (void)address;
}
