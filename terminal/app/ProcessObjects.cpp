/*
 * Calls each object's accessor once and drops the result: only the order of the calls matters, and
 * moving a line changes what is still alive when another object is destroyed.
 */
#include "terminal/app/ProcessObjects.h"

#include "data/store/CVarData.h"
#include "devices/live/LiveSocket.h"
#include "devices/members/MemberDirectory.h"
#include "devices/relay/Relais.h"
#include "devices/serial/Leser.h"
#include "devices/webapi/ApiSession.h"
#include "devices/webapi/GroupList.h"
#include "document/PageDocument.h"
#include "foundation/json/JsonValue.h"
#include "foundation/json/XJsonValue.h"
#include "foundation/settings/ProductDescriptor.h"
#include "foundation/system/Folders.h"
#include "foundation/translation/TranslationTable.h"

void BuildProcessObjects()
{
    JsonValue::Invalid();
    XJsonValue::Invalid();
    GetCurrentFolder();
    // The record is a temporary that ends with this statement; the store it leads to is
    // process-wide and stays.
    CVarData(0).GetStore();
    GetTranslationTable();
    GetPrintDocument(FALSE);
    GetPrintDocument(TRUE);
    GetProductDescriptor();
    GetApiSession();
    GetGroupList();
    GetLocationList();
    GetMemberDirectory();
    GetLiveSocket();
    GetRelais();
    GetCardReader();
}
