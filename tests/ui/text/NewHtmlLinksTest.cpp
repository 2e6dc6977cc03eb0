// What the HTML control's links open: which link words become an address (WebLinkAddress), and
// clicks on the control with a stub xdg-open on the shell seam's search path: web links opened
// or rewritten, refused ones start nothing, metacharacters stay inside the one argument; mail
// links, which reach a stub xdg-email with their address, and button regions.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/ShellOpen.h"
#include "tests/support/ShellOpenStub.h"
#include "tests/ui/text/NewHtmlSupport.h"
#include "ui/text/WebLinkAddress.h"

namespace {

TEST(WebLinkAddress, OnlyAbsoluteWebAddressesWithAHostAndNoBlankOrControl)
{
    const struct {
        const char* word;
        const char* address;  // null: not opened
    } cases[] = {
        {"http://example.org/pfad  ", "http://example.org/pfad"},
        {"HTTPS://Example.org:8443/?a=1#b", "HTTPS://Example.org:8443/?a=1#b"},
        {"www.example.org", "http://www.example.org"},
        {"WWW.example.org/x", "http://WWW.example.org/x"},
        {"http://user:pw@example.org", "http://user:pw@example.org"},
        {"http://[2001:db8::1]:80/", "http://[2001:db8::1]:80/"},
        {"http://", nullptr},
        {"https:///etc/passwd", nullptr},
        {"http://@:80/", nullptr},
        {"http://example.org:80x/", nullptr},
        {"http://[]/", nullptr},
        {"http://exa\tmple.org", nullptr},
        {"http://example.org/\x7F", nullptr},
        {"http://example.org/a b", nullptr},
        {"file:///etc/passwd", nullptr},
        {"mailto:x@example.org", nullptr},
        {"-www.example.org", nullptr},
    };
    for (const auto& c : cases) {
        // Given a text beforehand, so that a success without a written address is noticed. For
        // refused words only the return value is compared.
        CString address = "unchanged";
        const bool opened = WebLinkAddress(c.word, address);
        EXPECT_EQ(opened, c.address != nullptr) << c.word;
        if (c.address) {
            EXPECT_EQ(address, c.address) << c.word;
        }
    }
}

// Two stub programs stand in for the browser and mail openers and record their arguments. The
// search path is built from their folders, so it is declared after them and is also undone before
// they are destroyed.
class NewHtmlLinksTest : public uitest::NewHtmlWindowTest {
protected:
    ShellOpenStub stub;
    ShellOpenStub mailer{"xdg-email"};
    platform::ScopedShellOpenPath path{stub.Folder() + ":" + mailer.Folder()};
};

TEST_F(NewHtmlLinksTest, AWebLinkOpensItsAddressAsOneArgumentAndNoClickReachesTheParent)
{
    Create("http://example.org/?q=$(id);`x`|y&z'\"\\*  www.example.org/info http://@:80/x");
    // The address without a host is still recorded as a link; it is refused only when clicked.
    ASSERT_EQ(ctrl.m_links[2].kind, CNewHtmlCtrl::LINK_WEB);

    host.MoveMouse(LinkOnScreen(0));
    EXPECT_EQ(host.CursorShape(), ::LoadCursor(nullptr, IDC_HAND));
    Click(LinkOnScreen(0));
    auto call = stub.TakeCall();
    ASSERT_TRUE(call);
    // The two trailing blanks are gone and everything else arrives unchanged, so no shell has
    // interpreted the line.
    EXPECT_EQ(*call, std::vector<std::string>{"http://example.org/?q=$(id);`x`|y&z'\"\\*"});

    // Clicked before the good link, so a call started by it would be likely to turn up first
    // below.
    Click(LinkOnScreen(2));  // no host: refused
    Click(LinkOnScreen(1));
    call = stub.TakeCall();
    ASSERT_TRUE(call);
    EXPECT_EQ(*call, std::vector<std::string>{"http://www.example.org/info"});
    // The opener runs as a separate process; the pause gives a late call time to be recorded.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(stub.Records().empty()) << "the refused link started nothing";
    EXPECT_TRUE(clicks.empty()) << "links get no button handling";
}

// Entries are given in text order: the mail link is 0, the buttons 1 and 2, seven web links 3 to
// 9. The eighth finds no entry below 10 and stays a plain word, so "Spaet" gets entry 10.
TEST_F(NewHtmlLinksTest, AMailLinkGoesToTheMailProgramAndButtonRegionsFromTheTenthEntryOnAreText)
{
    std::string text = "mailto:info@example.org <button>Ja</button> <button>Nein</button> ";
    for (int i = 0; i < 8; ++i) text += "http://a.example/" + std::to_string(i) + " ";
    text += "<button>Spaet</button>";
    // Larger than the usual control, so that all the text fits without scrolling and every link
    // can be clicked where it was laid out.
    Create(text.c_str(), ctrl, kId, RECT{kControl.left, kControl.top, 380, 290});
    ASSERT_EQ(ctrl.m_maxScroll, 0);
    ASSERT_EQ(ctrl.m_links[0].kind, CNewHtmlCtrl::LINK_MAIL);
    ASSERT_EQ(ctrl.m_links[2].kind, CNewHtmlCtrl::LINK_BUTTON);
    ASSERT_EQ(ctrl.m_links[10].kind, CNewHtmlCtrl::LINK_BUTTON);

    Click(LinkOnScreen(0));
    EXPECT_TRUE(clicks.empty());
    const auto mail = mailer.TakeCall();
    ASSERT_TRUE(mail);
    // The address arrives without "mailto:" and without its blank.
    EXPECT_EQ(*mail, (std::vector<std::string>{"--utf8", "info@example.org"}));

    Click(LinkOnScreen(2));
    EXPECT_EQ(clicks, std::vector<UINT>{kId});
    // The parent receives only the control's id; which region was pressed is read from this
    // member.
    EXPECT_EQ(ctrl.m_pressedRegion, 2);

    Click(LinkOnScreen(10));
    EXPECT_EQ(clicks.size(), 2u) << "a click beside every link is the button's";
    // Also shows that the value 2 of the click before is not kept.
    EXPECT_EQ(ctrl.m_pressedRegion, -1) << "the region at entry 10 does not respond";

    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(stub.Records().empty()) << "nothing was opened";
    EXPECT_TRUE(mailer.Records().empty()) << "one mail link, one call";
}

} // namespace
