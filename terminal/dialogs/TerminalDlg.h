#pragma once
// "Terminal einrichten" (template 327): the terminal page's background picture with a preview,
// its text colour, its idle text, and whether the program starts with the desktop session; a
// button returns picture and colour to their defaults. The caller fills the fields, runs DoModal
// and reads them back on IDOK. A chosen picture is copied into the picture folder at once, so it
// stays there even when the dialog is cancelled. UI thread.
#include "platform/CString.h"
#include "ui/controls/CImageControl.h"
#include "ui/dialogs/CNewDialog.h"

class TerminalDlg : public CNewDialog {
public:
    static constexpr UINT kTemplateId = 327;
    static constexpr UINT kPreviewId = 1038;
    static constexpr UINT kChoosePictureId = 1039;
    static constexpr UINT kDefaultsId = 1040;
    static constexpr UINT kTextColorId = 1041;
    static constexpr UINT kTerminalTextId = 1006;
    static constexpr UINT kAutostartId = 1043;

    explicit TerminalDlg(CWnd* parent = nullptr);

    CString m_pictureName;  // a file name in the picture folder; empty: the default picture
    int m_textColor = -1;   // -1 by terminal type, 0 white text, any other value dark text
    CImageControl m_preview;
    int m_autostart = 0;
    CString m_terminalText;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    void OnTextColor();
    void OnChoosePicture();
    void OnDefaults();

    DECLARE_MESSAGE_MAP()

private:
    // The picture (or the default one) from the picture folder; one that cannot be loaded
    // leaves the preview as it was.
    void ShowPreview();
    // "<link>Schwarz</link>" or "<link>Weiss</link>" for the colour as the terminal page takes it.
    void ShowColorText();
    int ShownColor() const;
};
