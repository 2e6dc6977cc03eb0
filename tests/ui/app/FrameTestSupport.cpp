#include "tests/ui/app/FrameTestSupport.h"

namespace frametest {

BEGIN_MESSAGE_MAP(TestPage, CMainChildDlg)
    ON_COMMAND(kPageCommand, &TestPage::OnPageCommand)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
    ON_COMMAND(kAppCommand, &TestApp::OnAppCommand)
END_MESSAGE_MAP()

} // namespace frametest

// Until the framework's message box is linked in, the frame's requests of it get a fixed answer;
// a real box replaces this one (it is weak).
__attribute__((weak)) int RunMarshalledMessageBox(XJsonValue*)
{
    return IDRETRY;
}
