// The transfer of the whole cloud content (every record type's table and the product's remote
// files) into local storage, under the progress dialog.
#include "data/cloud/CloudTableService.h"

#include <filesystem>
#include <system_error>

#include "data/cloud/CloudProgress.h"
#include "data/cloud/CloudProgressRunner.h"
#include "data/store/CVarBase.h"
#include "foundation/settings/ProductDescriptor.h"
#include "foundation/system/Folders.h"
#include "foundation/translation/Translation.h"
#include "platform/files/NativePath.h"

namespace {

// Every remote file of the folder that has no local copy yet, its name shown and the bar stepped
// for each name. False when cancelled.
bool DownloadMissingFiles(DriveClient& client, const CString& folder, CloudProgress& progress)
{
    CStringArray names;
    client.ListFiles(folder, names);
    progress.SetRange(names.GetCount());
    std::error_code ignored;
    std::filesystem::create_directories(platform::ToNativePath(FilesPath()), ignored);
    for (int i = 0; i < names.GetCount() && !progress.IsCancelled(); ++i) {
        const CString& name = names[i];
        progress.SetText(name);
        progress.SetPos(i + 1);
        const CString path = FilesPath(name);
        if (path.IsEmpty()) {
            client.Log("-- skipped file name \"" + name + "\"\n");
            continue;
        }
        // A local copy is kept, whatever its age.
        if (!FileExists(path))
            client.DownloadFile(folder, name, path);  // a failure is logged by the client
    }
    return !progress.IsCancelled();
}

} // namespace

bool CloudTableService::RunTransfer(CWnd* /*parent*/)
{
    XLiveSocket& channel = m_client.GetLiveChannel();
    channel.SetDisabled(true);
    channel.Log("-- Service disabled");
    const int result = RunCloudProgress(&CloudTableService::TransferAll, this, TextFromId(kTransferTitle));
    channel.SetDisabled(false);
    channel.Log("-- Service enabled");
    return result == 1;
}

int CloudTableService::TransferAll(void* argument, CloudProgress* progress)
{
    CloudTableService& service = *static_cast<CloudTableService*>(argument);
    // Each type's own records only: the store file also holds records that are not the cloud's.
    for (int i = 0; i < service.GetCount(); ++i)
        service.GetAt(i).DeleteLocalStore();
    for (int i = 0; i < service.GetCount() && !progress->IsCancelled(); ++i) {
        VarData3& record = service.GetAt(i);
        if (record.DownloadToLocal(progress))
            record.GetStore().RepairNextId();
    }
    if (progress->IsCancelled())
        return 0;
    return DownloadMissingFiles(service.m_client, GetProductDescriptor().productCode, *progress) ? 1 : 0;
}
