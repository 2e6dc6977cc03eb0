// The open and save dialogs.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "platform/CodePage.h"
#include "platform/files/NativePath.h"
#include "platform/gui/dialogs/CommonDialogError.h"
#include "platform/gui/dialogs/CommonDialogs.h"
#include "platform/gui/dialogs/DialogTexts.h"
#include "platform/gui/WinGdi.h"
#include "platform/gui/controls/ControlInternals.h"

namespace platform::gui {

namespace {

// These ids tie the rows of kItems to the lookups in the methods below. The two buttons use IDOK
// and IDCANCEL instead, and ESC handling looks for the latter.
constexpr int kFolderLabel = 1100;
constexpr int kUp = 1101;
constexpr int kList = 1102;
constexpr int kName = 1103;
constexpr int kTypes = 1104;
constexpr int kFolderCaption = 1105;
constexpr int kNameCaption = 1106;
constexpr int kTypeCaption = 1107;

// Zero keeps the template's layout. Init reads the value once for each dialog, so a change takes
// effect with the next one opened.
int g_touchTenthsOfMillimetre = 0;

// The dialog's controls, in dialog units; their texts are set in the application's language.
const DialogItemResource kItems[] = {
    {"Static", kFolderCaption, "", WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 7, 10, 40, 10},
    {"Static", kFolderLabel, "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, 0, 50, 10, 192, 10},
    {"Button", kUp, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 246, 7, 57, 16},
    {"ListBox", kList, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
     WS_EX_CLIENTEDGE, 7, 27, 296, 124},
    {"Static", kNameCaption, "", WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 7, 160, 48, 10},
    {"Edit", kName, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 58, 157, 245, 16},
    {"Static", kTypeCaption, "", WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 7, 181, 48, 10},
    {"ComboBox", kTypes, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 58, 178, 245, 90},
    {"Button", IDOK, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 189, 201, 55, 16},
    {"Button", IDCANCEL, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 248, 201, 55, 16},
};

// One entry of the filter. With no patterns it matches no file, and the list then shows folders
// only.
struct FileType {
    std::string name;
    std::vector<std::string> patterns;
};

struct Entry {
    std::string name;  // ANSI
    bool folder = false;
};

// Works byte by byte. The cast to unsigned char is needed because tolower is undefined for
// negative values, which ANSI letters above 127 can have as plain char.
std::string Lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// '*' and '?' patterns, without regard to case; "*.*" is every file, also one without a dot.
bool Matches(const std::string& pattern, const std::string& name)
{
    if (pattern == "*.*") return true;
    const std::string p = Lower(pattern), n = Lower(name);
    // star remembers the last '*' and mark how far into the name it reaches. On a mismatch the '*'
    // takes one more character and matching resumes behind it: for "*.txt" and "a.b.txt" the first
    // dot fails at 'b', so the '*' grows until it covers "a.b".
    size_t pi = 0, ni = 0, star = std::string::npos, mark = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = ni;
        } else if (star != std::string::npos) {
            pi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

// The filter is a row of name and pattern strings, each ended by a null, with an empty string at
// the end. "Text", then "*.txt; *.log" gives one type with two patterns. A name without patterns
// after it is dropped.
std::vector<FileType> ParseFilter(LPCSTR filter)
{
    std::vector<FileType> types;
    if (filter) {
        for (const char* p = filter; *p;) {
            FileType type;
            type.name = p;
            p += type.name.size() + 1;
            if (!*p) break;
            std::string patterns = p;
            p += patterns.size() + 1;
            size_t start = 0;
            while (start <= patterns.size()) {
                const size_t end = patterns.find(';', start);
                std::string one = patterns.substr(start, end == std::string::npos ? std::string::npos : end - start);
                // For a part made only of blanks the search gives npos, so everything is erased
                // and the part is skipped.
                one.erase(0, one.find_first_not_of(' '));
                if (!one.empty()) type.patterns.push_back(one);
                if (end == std::string::npos) break;
                start = end + 1;
            }
            types.push_back(std::move(type));
        }
    }
    // The list is never empty, which TypeIndex needs for its clamp and Fill for its indexing.
    if (types.empty()) types.push_back(FileType{DialogText("Alle Dateien") + " (*.*)", {"*"}});
    return types;
}

bool IsFolder(const std::string& ansi)
{
    // With the error code overload a path that cannot be examined counts as no folder instead of
    // throwing.
    std::error_code error;
    return std::filesystem::is_directory(ToNativePath(ansi.c_str()), error);
}

bool Exists(const std::string& ansi)
{
    std::error_code error;
    return std::filesystem::exists(ToNativePath(ansi.c_str()), error);
}

// Works on the text alone, without following links: "/a/b/../c/" becomes "/a/c". Folders come out
// without a trailing slash, except the root, and the code that cuts off the last part relies on
// this.
std::string Normalized(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    std::error_code error;
    const auto clean = std::filesystem::path(ToNativePath(path.c_str())).lexically_normal();
    std::string result = FromNativePath(clean.string()).GetString();
    while (result.size() > 1 && result.back() == '/') result.pop_back();
    return result.empty() ? std::string("/") : result;
}

std::string CurrentFolder()
{
    std::vector<char> buffer(4096);
    if (!getcwd(buffer.data(), buffer.size())) return "/";
    return FromNativePath(buffer.data()).GetString();
}

// An absolute name replaces the folder, and a relative one is resolved against it, so ".." in
// "/home/x" gives "/home". The root is handled apart to avoid a double slash.
std::string Join(const std::string& folder, const std::string& name)
{
    if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return Normalized(name);
    return Normalized(folder == "/" ? "/" + name : folder + "/" + name);
}

// The window the dialog is opened from. While a modal dialog runs above the given owner (the
// main window, say), the owner is disabled and the active window is that dialog, owned by it:
// the dialog is the one to own the chooser, so that it gets the activation and its focus back
// when the chooser closes (a disabled owner takes neither, and keys would reach nobody).
HWND OpenedFrom(HWND owner)
{
    if (!owner || !IsWindow(owner)) return nullptr;
    HWND root = GetAncestor(owner, GA_ROOT);
    if (IsWindowEnabled(root)) return owner;
    HWND active = GetActiveWindow();
    if (!active || !IsWindowEnabled(active) || !IsWindowVisible(active)) return owner;
    // The active window is taken only if its chain of owners leads to the given root; an unrelated
    // active window leaves the given owner in place.
    for (HWND w = GetWindow(active, GW_OWNER); w; w = GetWindow(w, GW_OWNER))
        if (w == root) return active;
    return owner;
}

// Runs one modal chooser. Run hands the object to Proc, which passes commands to the methods, and
// Finish writes the result into the caller's structure only once all checks have passed.
// Cancelling leaves that structure as it was.
class FileDialog {
public:
    FileDialog(OPENFILENAME& ofn, bool open) : m_ofn(ofn), m_open(open), m_types(ParseFilter(ofn.lpstrFilter)) {}

    INT_PTR Run();
    static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Init();
    // Rows, buttons and fields a finger's height each, the list as many rows as the screen
    // leaves room for (at least three), in the template's width or the screen's.
    void LayOutForTouch();
    void Fill();
    void GoTo(const std::string& folder);
    int TypeIndex() const;
    Entry* Selected();
    void OnOk();
    // True means the dialog has been ended, also when the buffer was too small; false means the
    // user was told or declined and the dialog stays open.
    bool Finish(std::string path);

    // Refers to the caller's structure, which must stay valid until Run returns.
    OPENFILENAME& m_ofn;
    bool m_open;
    HWND m_dialog = nullptr;
    // In the same order as the rows of the type box, so a row number is an index here.
    std::vector<FileType> m_types;
    // Kept in the form Normalized gives.
    std::string m_folder;
    // Entry i belongs to row i of the list box.
    std::vector<Entry> m_entries;
};

int FileDialog::TypeIndex() const
{
    const int i = static_cast<int>(SendDlgItemMessage(m_dialog, kTypes, CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL gives -1 without a selection, which becomes the first type.
    return std::clamp(i, 0, static_cast<int>(m_types.size()) - 1);
}

void FileDialog::Init()
{
    SetWindowText(m_dialog, m_ofn.lpstrTitle ? m_ofn.lpstrTitle : DialogText(m_open ? "Öffnen" : "Speichern unter").c_str());
    const struct {
        int id;
        const char* german;
    } texts[] = {{kFolderCaption, "Ordner:"}, {kUp, "Nach oben"}, {kNameCaption, "&Dateiname:"},
                 {kTypeCaption, "Datei&typ:"}, {IDOK, m_open ? "Ö&ffnen" : "&Speichern"}, {IDCANCEL, "Abbrechen"}};
    for (const auto& text : texts) SetDlgItemText(m_dialog, text.id, DialogText(text.german).c_str());
    if (g_touchTenthsOfMillimetre > 0) LayOutForTouch();
    for (const FileType& type : m_types)
        SendDlgItemMessage(m_dialog, kTypes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.name.c_str()));
    // nFilterIndex counts from 1: 2 selects row 1, 0 falls back to the first row, and a number
    // past the end is cut to the last. The selection must be made before GoTo, because Fill reads
    // it.
    const int index = m_ofn.nFilterIndex > 0 ? static_cast<int>(m_ofn.nFilterIndex) - 1 : 0;
    SendDlgItemMessage(m_dialog, kTypes, CB_SETCURSEL, static_cast<WPARAM>(std::min<size_t>(index, m_types.size() - 1)), 0);

    // The start: the folder of the given path (and its file name), the initial folder, or the
    // current one.
    std::string initial = m_ofn.lpstrFile ? m_ofn.lpstrFile : "";
    std::replace(initial.begin(), initial.end(), '\\', '/');
    std::string folder = m_ofn.lpstrInitialDir && *m_ofn.lpstrInitialDir ? m_ofn.lpstrInitialDir : CurrentFolder();
    std::string name;
    if (!initial.empty()) {
        const std::string full = initial[0] == '/' ? initial : Join(folder, initial);
        // If the given path is itself a folder, the dialog opens inside it with an empty name
        // field.
        if (IsFolder(full)) {
            folder = full;
        } else {
            const size_t slash = full.rfind('/');
            // The length of at least 1 keeps the slash of the root: for "/a.txt" the slash is at 0
            // and the folder becomes "/", not an empty string.
            if (slash != std::string::npos && IsFolder(full.substr(0, std::max<size_t>(slash, 1)))) {
                folder = full.substr(0, std::max<size_t>(slash, 1));
                name = full.substr(slash + 1);
            } else {
                // When the path's folder does not exist, only its file name is kept and the dialog
                // starts in the initial or current folder.
                name = initial.substr(initial.rfind('/') == std::string::npos ? 0 : initial.rfind('/') + 1);
            }
        }
    }
    // Also covers an initial folder that does not exist.
    if (!IsFolder(folder)) folder = CurrentFolder();
    SetDlgItemText(m_dialog, kName, name.c_str());
    GoTo(folder);
}

void FileDialog::LayOutForTouch()
{
    HDC screen = GetDC(nullptr);
    const int dpi = std::max(96, GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    // An inch has 254 tenths of a millimetre. A size of 90 at 96 dpi gives (8640 + 253) / 254 = 35
    // pixels.
    const int finger = (g_touchTenthsOfMillimetre * dpi + 253) / 254;  // rounded up
    const int gap = finger / 3;

    RECT client{};
    GetClientRect(m_dialog, &client);
    // Grows a client area of 100 by 100 to its window size; what is added is the width and height
    // of the frame and caption.
    RECT frame{0, 0, 100, 100};
    const DWORD style = static_cast<DWORD>(GetWindowLongPtr(m_dialog, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtr(m_dialog, GWL_EXSTYLE));
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int frameWidth = frame.right - frame.left - 100, frameHeight = frame.bottom - frame.top - 100;
    const int width = std::min<int>(client.right, GetSystemMetrics(SM_CXSCREEN) - frameWidth);
    // Four rows of a finger's height besides the list, a gap before, after and between each.
    const int room = GetSystemMetrics(SM_CYSCREEN) - frameHeight - 4 * finger - 6 * gap;
    // On a screen 800 high with a frame of 30, a finger of 60 and a gap of 20, room is 800 - 30 -
    // 240 - 120 = 410, which gives 6 rows. More than 8 are not used even on a tall screen.
    const int rows = std::clamp(room / finger, 3, 8);

    auto place = [this](int id, int x, int y, int w, int h) {
        // On a narrow screen the fixed label and button widths can leave less than nothing for a
        // field, so the width is held at 1 or more.
        SetWindowPos(GetDlgItem(m_dialog, id), nullptr, x, y, std::max(1, w), h, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    const int labelWidth = finger * 3;
    const int buttonWidth = finger * 4;
    const int fieldLeft = gap + labelWidth + gap;
    const int right = width - gap;
    int y = gap;
    place(kFolderCaption, gap, y + finger / 4, labelWidth, finger / 2 + finger / 4);
    place(kFolderLabel, fieldLeft, y + finger / 4, right - buttonWidth - gap - fieldLeft, finger / 2 + finger / 4);
    place(kUp, right - buttonWidth, y, buttonWidth, finger);
    y += finger + gap;
    place(kList, gap, y, right - gap, rows * finger + 4);  // and its client edge
    SendDlgItemMessage(m_dialog, kList, LB_SETITEMHEIGHT, 0, MAKELPARAM(finger, 0));
    y += rows * finger + 4 + gap;
    place(kNameCaption, gap, y + finger / 4, labelWidth, finger / 2 + finger / 4);
    place(kName, fieldLeft, y, right - fieldLeft, finger);
    y += finger + gap;
    place(kTypeCaption, gap, y + finger / 4, labelWidth, finger / 2 + finger / 4);
    // The height given to a combo box includes its dropped list. The closed field is one finger
    // high, so y moves on by only that much.
    place(kTypes, fieldLeft, y, right - fieldLeft, finger * 4);
    // Item -1 stands for the closed field and item 0 for the rows of the list; both need the
    // finger's height.
    SendDlgItemMessage(m_dialog, kTypes, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), MAKELPARAM(finger, 0));
    SendDlgItemMessage(m_dialog, kTypes, CB_SETITEMHEIGHT, 0, MAKELPARAM(finger, 0));
    y += finger + gap;
    place(IDCANCEL, right - buttonWidth, y, buttonWidth, finger);
    place(IDOK, right - 2 * buttonWidth - gap, y, buttonWidth, finger);
    y += finger + gap;

    const int w = width + frameWidth, h = y + frameHeight;
    // Centred on the screen. If the minimum of three rows makes the dialog taller than the screen,
    // its top stays at 0 so that the caption remains in view.
    SetWindowPos(m_dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, std::max(0, (GetSystemMetrics(SM_CYSCREEN) - h) / 2),
                 w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

void FileDialog::GoTo(const std::string& folder)
{
    // Normalizing here makes the comparison with "/" reliable, which disables the Up button at the
    // root.
    m_folder = Normalized(folder);
    SetDlgItemText(m_dialog, kFolderLabel, m_folder.c_str());
    EnableWindow(GetDlgItem(m_dialog, kUp), m_folder != "/");
    Fill();
}

// Reads the folder again and rebuilds entries and list box together. The type's patterns apply to
// files only; folders are listed whatever the type.
void FileDialog::Fill()
{
    m_entries.clear();
    std::vector<Entry> folders, files;
    std::error_code error;
    const FileType& type = m_types[static_cast<size_t>(TypeIndex())];
    // A folder that cannot be read gives an empty list, and an error on the way ends the loop with
    // what was found so far; neither throws.
    for (std::filesystem::directory_iterator it(ToNativePath(m_folder.c_str()), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = FromNativePath(it->path().filename().string()).GetString();
        if (name.empty() || name[0] == '.') continue;  // hidden
        std::error_code kind;
        if (it->is_directory(kind)) {
            folders.push_back(Entry{name, true});
        } else if (std::any_of(type.patterns.begin(), type.patterns.end(), [&](const std::string& p) { return Matches(p, name); })) {
            files.push_back(Entry{name, false});
        }
    }
    auto byName = [](const Entry& a, const Entry& b) { return Lower(a.name) < Lower(b.name); };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    // Folders come first, then files. The list box has no LBS_SORT, so it keeps this order and its
    // rows match the entries.
    m_entries = std::move(folders);
    m_entries.insert(m_entries.end(), files.begin(), files.end());
    HWND list = GetDlgItem(m_dialog, kList);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const Entry& entry : m_entries) {
        // The brackets are for display only; paths are built from the entry's plain name.
        const std::string shown = entry.folder ? "[" + entry.name + "]" : entry.name;
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
}

// Null without a selection. The pointer leads into m_entries and is invalid after the next Fill,
// so callers must take what they need before GoTo.
Entry* FileDialog::Selected()
{
    const int i = static_cast<int>(SendDlgItemMessage(m_dialog, kList, LB_GETCURSEL, 0, 0));
    return i >= 0 && i < static_cast<int>(m_entries.size()) ? &m_entries[static_cast<size_t>(i)] : nullptr;
}

// Expects an absolute path as Join gives it. The order matters: the extension is added first, so
// that the checks and the question about replacing apply to the final name.
bool FileDialog::Finish(std::string path)
{
    const size_t slash = path.rfind('/');
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // Any dot in the name counts as an extension: with the default "txt", "report" becomes
    // "report.txt" but "report.v2" stays. The text is added at the end, so the position of the
    // slash still holds.
    if (name.find('.') == std::string::npos && m_ofn.lpstrDefExt && *m_ofn.lpstrDefExt) {
        path += std::string(".") + m_ofn.lpstrDefExt;
        name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    }
    const std::string folder = slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
    const bool exists = Exists(path);
    // Saving needs an existing folder whatever the flags say; opening checks it only with
    // OFN_PATHMUSTEXIST.
    if ((m_ofn.Flags & OFN_PATHMUSTEXIST) || !m_open) {
        if (!IsFolder(folder)) {
            MessageBox(m_dialog, (DialogText("Der Ordner wurde nicht gefunden:") + "\n" + folder).c_str(), nullptr,
                       MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    if (m_open && (m_ofn.Flags & OFN_FILEMUSTEXIST) && !exists) {
        MessageBox(m_dialog, (name + "\n" + DialogText("Die Datei wurde nicht gefunden.")).c_str(), nullptr,
                   MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!m_open && exists && (m_ofn.Flags & OFN_OVERWRITEPROMPT)) {
        const std::string question =
            name + " " + DialogText("ist bereits vorhanden.") + "\n" + DialogText("Möchten Sie die Datei ersetzen?");
        // Any answer but Yes returns to the open dialog, where another name can be given.
        if (MessageBox(m_dialog, question.c_str(), DialogText("Speichern unter").c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return false;
    }
    // The extra 1 is for the closing null. When the path does not fit, the buffer is left
    // untouched and IDABORT makes the call fail, with the reason available from
    // CommDlgExtendedError.
    if (!m_ofn.lpstrFile || path.size() + 1 > m_ofn.nMaxFile) {
        SetCommonDialogError(FNERR_BUFFERTOOSMALL);
        EndDialog(m_dialog, IDABORT);
        return true;
    }
    std::copy(path.begin(), path.end(), m_ofn.lpstrFile);
    m_ofn.lpstrFile[path.size()] = '\0';
    // For "/home/a.txt" the path has 11 characters and the name 5, so the name starts at 6. The
    // dot is at 1 in the name, so the extension starts at 6 + 1 + 1 = 8. Without a dot the
    // extension offset is 0.
    m_ofn.nFileOffset = static_cast<WORD>(path.size() - name.size());
    const size_t dot = name.rfind('.');
    m_ofn.nFileExtension = dot == std::string::npos ? 0 : static_cast<WORD>(m_ofn.nFileOffset + dot + 1);
    // Counts from 1 again, so the caller can pass it back to open the next dialog with the same
    // type.
    m_ofn.nFilterIndex = static_cast<DWORD>(TypeIndex() + 1);
    // A title buffer that is too small is skipped without failing the call.
    if (m_ofn.lpstrFileTitle && m_ofn.nMaxFileTitle > name.size()) {
        std::copy(name.begin(), name.end(), m_ofn.lpstrFileTitle);
        m_ofn.lpstrFileTitle[name.size()] = '\0';
    }
    EndDialog(m_dialog, IDOK);
    return true;
}

// An empty name field makes OK enter the selected folder. A selected file needs no case of its
// own, because selecting it has already put its name into the field.
void FileDialog::OnOk()
{
    std::string typed = WindowTextOf(GetDlgItem(m_dialog, kName));
    typed.erase(0, typed.find_first_not_of(' '));
    while (!typed.empty() && typed.back() == ' ') typed.pop_back();
    if (typed.empty()) {
        Entry* entry = Selected();
        if (entry && entry->folder) GoTo(Join(m_folder, entry->name));
        return;
    }
    const std::string path = Join(m_folder, typed);
    // Typing a folder, ".." included, goes there instead of ending the dialog. The field is
    // emptied first, so that the next OK acts on the list's selection.
    if (IsFolder(path)) {
        SetDlgItemText(m_dialog, kName, "");
        GoTo(path);
        return;
    }
    Finish(path);
}

INT_PTR CALLBACK FileDialog::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Still null for messages that arrive before WM_INITDIALOG; these are answered with FALSE
    // below.
    auto* self = reinterpret_cast<FileDialog*>(GetWindowLongPtr(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<FileDialog*>(lParam);
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        // Must be set before Init, which reaches the controls through it.
        self->m_dialog = dialog;
        self->Init();
        DialogSetFocus(dialog, GetDlgItem(dialog, kName));
        // FALSE tells the dialog manager that the focus has been set here and must be left alone.
        return FALSE;
    }
    if (!self || message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    switch (id) {
    case IDOK: self->OnOk(); return TRUE;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
    case kUp: {
        // The parent is the text before the last slash: "/home/x" gives "/home", and "/home", with
        // its slash at 0, gives "/".
        const size_t slash = self->m_folder.rfind('/');
        self->GoTo(slash == std::string::npos || slash == 0 ? "/" : self->m_folder.substr(0, slash));
        return TRUE;
    }
    case kTypes:
        if (code == CBN_SELCHANGE) self->Fill();
        return TRUE;
    case kList: {
        Entry* entry = self->Selected();
        if (!entry) return TRUE;
        // Selecting a folder leaves the name field alone, so a name already typed for saving
        // survives a look through the folders.
        if (code == LBN_SELCHANGE && !entry->folder) SetDlgItemText(dialog, kName, entry->name.c_str());
        if (code == LBN_DBLCLK) {
            if (entry->folder) {
                // The path is built before GoTo, which refills m_entries and so invalidates entry.
                const std::string folder = Join(self->m_folder, entry->name);
                self->GoTo(folder);
            } else {
                // A double click on a file goes through the same checks as OK.
                self->Finish(Join(self->m_folder, entry->name));
            }
        }
        return TRUE;
    }
    default: return FALSE;
    }
}

INT_PTR FileDialog::Run()
{
    DialogResource dialog{};
    dialog.caption = "";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    dialog.exStyle = WS_EX_DLGMODALFRAME;
    dialog.cx = 310;
    dialog.cy = 224;
    dialog.fontFace = "Segoe UI";
    dialog.pointSize = 9;
    dialog.items = kItems;
    dialog.itemCount = static_cast<unsigned>(sizeof kItems / sizeof kItems[0]);
    // The call returns only after EndDialog, so the object may live on the caller's stack while
    // Proc holds its address.
    return DialogBoxIndirectParam(nullptr, &dialog, OpenedFrom(m_ofn.hwndOwner), &FileDialog::Proc, reinterpret_cast<LPARAM>(this));
}

BOOL Run(LPOPENFILENAME ofn, bool open)
{
    // Cleared first, so that FALSE with an error of 0 means the user cancelled.
    SetCommonDialogError(0);
    // The caller must fill in lStructSize; without the exact size no dialog is shown.
    if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME)) {
        SetCommonDialogError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    FileDialog dialog(*ofn, open);
    // IDCANCEL, IDABORT and a dialog that could not be created all end as FALSE.
    return dialog.Run() == IDOK ? TRUE : FALSE;
}

} // namespace

void SetFileDialogTouchSize(int tenthsOfMillimetre)
{
    // A negative size counts as 0 and so turns the touch layout off.
    g_touchTenthsOfMillimetre = std::max(0, tenthsOfMillimetre);
}

} // namespace platform::gui

BOOL GetOpenFileName(LPOPENFILENAME ofn)
{
    return platform::gui::Run(ofn, true);
}

BOOL GetSaveFileName(LPOPENFILENAME ofn)
{
    return platform::gui::Run(ofn, false);
}

namespace {

// One value for each thread, so the error must be asked for on the thread that ran the dialog.
thread_local DWORD t_lastError = 0;

} // namespace

void platform::gui::SetCommonDialogError(DWORD error)
{
    t_lastError = error;
}

DWORD CommDlgExtendedError()
{
    // Reading does not clear the value; the next open or save call on this thread does.
    return t_lastError;
}
