/*
 * Routes the test page's and test application's commands to their recording handlers, and the
 * group button's update to the page.
 */
#include "tests/ui/app/FrameTestSupport.h"

namespace frametest {

BEGIN_MESSAGE_MAP(TestPage, CMainChildDlg)
    ON_COMMAND(kPageCommand, &TestPage::OnPageCommand)
    ON_UPDATE_COMMAND_UI(kGroupCommand, &TestPage::OnUpdateGroupCommand)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
    ON_COMMAND(kAppCommand, &TestApp::OnAppCommand)
END_MESSAGE_MAP()

} // namespace frametest
