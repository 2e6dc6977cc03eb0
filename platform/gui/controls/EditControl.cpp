// The edit control: single-line (scrolled sideways) and multi-line (wrapped, scrolled by lines)
// text with a caret, a selection, one level of undo and the clipboard; password, number-only,
// read-only, upper- and lower-case edits. Text is edited the same way with the keyboard and
// with the mouse or a finger: a press places the caret, a drag selects, a double press selects
// a word, and a press with the right button (or a long touch the host turns into one) opens
// the edit menu, so that a touch screen without a keyboard can still cut, copy and paste.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/gui/controls/ControlInternals.h"
#include "platform/gui/host/Host.h"
#include "platform/gui/WindowSystem.h"

namespace platform::gui {

namespace {

// Keeps the text of an edit window as a string of bytes with an anchor and a caret index, and
// turns window messages into changes of them. Edit::Handle receives the messages; typing,
// deleting, pasting and EM_REPLACESEL meet in Replace, which saves the undo state and calls
// Changed. Changed lays the text out again, brings the caret into view and notifies the parent.
// PosOf and IndexAt translate between indices and pixels by m_lines, so Relayout has to follow a
// change of text, font, rectangle or password character before either is used.
constexpr int kDefaultLimit = 32767;
// In pixels; also the margin that EM_SETMARGINS sets for EC_USEFONTINFO.
constexpr int kDefaultMargin = 2;

// Commands of the edit menu (those of Windows' own).
constexpr UINT kMenuUndo = 0x0304;
constexpr UINT kMenuCut = 0x0300;
constexpr UINT kMenuCopy = 0x0301;
constexpr UINT kMenuPaste = 0x0302;
constexpr UINT kMenuDelete = 0x0303;
constexpr UINT kMenuSelectAll = 0x0305;

// Bytes from 0x80 up count as letters, so an umlaut of the ANSI code page does not split a word.
// The cast matters: isalnum is undefined for a negative char.
bool IsWordChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || u >= 0x80 || c == '_';
}

// A displayed line as indices into m_text. In "ab\r\ncd" the first line is 0, 2, 4 and the second
// 4, 6, 6. Where a long line is wrapped, end equals next, as no character is hidden between them.
struct Line {
    int start = 0;  // first character
    int end = 0;    // after the last character shown (before a line break)
    int next = 0;   // where the next line starts
};

// Between messages m_anchor and m_caret lie in 0 to Length() and m_lines holds at least one line;
// the methods index the text and the lines on that basis. The anchor stays where a selection began
// and the caret is its moving end, so either may be the larger; SelStart and SelEnd put them in
// order.
class Edit : public ControlState {
public:
    explicit Edit(HWND hwnd) : ControlState(hwnd) {}
    // Frees the measuring DC only. The font is a borrowed handle and stays with whoever set it.
    ~Edit()
    {
        if (m_measure) DeleteDC(m_measure);
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // The styles are read from the window at each call, not copied, so a changed style bit counts
    // from the next message on. Wrapping and alignment still need a new layout, which
    // WM_STYLECHANGED does.
    bool Multiline() const { return (Style() & ES_MULTILINE) != 0; }
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
    int Length() const { return static_cast<int>(m_text.size()); }
    int SelStart() const { return std::min(m_anchor, m_caret); }
    int SelEnd() const { return std::max(m_anchor, m_caret); }
    bool HasSelection() const { return m_anchor != m_caret; }
    int LineHeight() const { return FontHeight(Font()); }

    // Layout.
    HDC MeasureDC();
    std::string Shown(int from, int to) const;
    int Width(int from, int to);
    void Relayout();
    int LineOf(int index) const;
    int LineX(const Line& line);  // left of the line's first character (alignment, scrolling)
    POINT PosOf(int index);
    int IndexAt(POINT client);
    int VisibleLines() const;
    void ResetFormatRect();
    void EnsureCaretVisible();
    void UpdateScrollBar();
    void ScrollLines(int delta);

    // Editing.
    void SetSelection(int anchor, int caret, bool scroll = true);
    void MoveCaret(int to, bool extend);
    bool Replace(const std::string& text, bool typed);
    void SaveUndo();
    void Undo();
    void Changed();
    void Copy();
    void Cut();
    void Paste();
    void DeleteSelectionOr(int direction);
    int WordStart(int index) const;
    // One character back; a line break counts as one.
    int PreviousIndex(int index) const
    {
        if (index <= 0) return 0;
        --index;
        // Steps over both characters of "\r\n". Stopping between them would leave the caret stuck,
        // since SetSelection pushes such an index forward to where it came from.
        if (index > 0 && m_text[static_cast<size_t>(index)] == '\n' && m_text[static_cast<size_t>(index - 1)] == '\r') --index;
        return index;
    }
    int WordEnd(int index) const;
    void SelectWordAt(int index);
    void OnChar(char ch);
    bool OnKeyDown(UINT key);
    void ShowMenu(POINT screen);

    void Paint(HDC dc);
    void Redraw() { InvalidateRect(hwnd, nullptr, TRUE); }

    std::string m_text;
    int m_anchor = 0;
    int m_caret = 0;
    int m_limit = kDefaultLimit;
    bool m_modified = false;
    bool m_canUndo = false;
    std::string m_undoText;
    int m_undoAnchor = 0;
    int m_undoCaret = 0;
    char m_passwordChar = 0;
    int m_marginLeft = kDefaultMargin;
    int m_marginRight = kDefaultMargin;
    // The rectangle the text is laid out in, in client coordinates. Its width decides the wrapping
    // and its height the number of visible lines.
    RECT m_format{};
    // Starts with one empty line, so a message that asks for a line before WM_CREATE still finds
    // one.
    std::vector<Line> m_lines{Line{}};
    int m_scrollX = 0;     // single-line: pixels scrolled to the left
    int m_firstLine = 0;   // multi-line: topmost visible line
    // -1 makes the next Up or Down take the caret's own x. Edits, presses and sideways moves reset
    // it.
    int m_goalX = -1;      // multi-line: the x that Up and Down keep
    // True from a left press until the release or the loss of capture or focus; mouse moves extend
    // the selection only meanwhile.
    bool m_tracking = false;
    // Set when Enter went to the dialog as a key, so that the '\r' character that follows it is
    // dropped.
    bool m_swallowReturn = false;
    HDC m_measure = nullptr;
};

// The DC is made at the first measurement and kept. The font is selected at each call because
// WM_SETFONT may have changed it since.
HDC Edit::MeasureDC()
{
    if (!m_measure) m_measure = CreateCompatibleDC(nullptr);
    SelectObject(m_measure, Font());
    return m_measure;
}

// The text as drawn: a password edit gives one mask character per byte, so indices into the result
// match those into m_text. Measuring goes through here too, which keeps caret and hit tests in
// line with the picture. Out-of-range bounds are clamped.
std::string Edit::Shown(int from, int to) const
{
    from = std::clamp(from, 0, Length());
    to = std::clamp(to, from, Length());
    if (m_passwordChar) return std::string(static_cast<size_t>(to - from), m_passwordChar);
    return m_text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
}

int Edit::Width(int from, int to)
{
    const std::string shown = Shown(from, to);
    if (shown.empty()) return 0;
    SIZE size{};
    GetTextExtentPoint32(MeasureDC(), shown.c_str(), static_cast<int>(shown.size()), &size);
    return size.cx;
}

void Edit::ResetFormatRect()
{
    RECT client = Client();
    // The right edge is held at or beyond the left one, so margins wider than the control give an
    // empty rectangle and not an inverted one.
    m_format = RECT{client.left + m_marginLeft, client.top, std::max(client.left + m_marginLeft, client.right - m_marginRight),
                    client.bottom};
    if (!Multiline()) {
        // One line, at the top as in Windows; a little lower when the control has room.
        const int spare = (client.bottom - client.top) - LineHeight();
        // With a client height of 20 and a line of 16 the spare is 4, half of it 2, clamped to 1
        // pixel. A control lower than its line gets 0.
        m_format.top = client.top + std::clamp(spare / 2, 0, 1);
    }
}

// Rebuilds m_lines from the text, the format rectangle and the font. A single-line edit gets one
// line for everything. Otherwise the outer loop takes a paragraph at a time and the inner one cuts
// it to the width. At least one line results, even for empty text.
void Edit::Relayout()
{
    m_lines.clear();
    if (!Multiline()) {
        m_lines.push_back(Line{0, Length(), Length()});
        return;
    }
    const bool wrap = !(Style() & ES_AUTOHSCROLL);
    // At least one pixel, so that a rectangle without width still has a positive limit to wrap at.
    const int width = std::max(1, static_cast<int>(m_format.right - m_format.left));
    int start = 0;
    const int n = Length();
    while (true) {
        // One paragraph: up to the next line break.
        int end = start;
        while (end < n && m_text[static_cast<size_t>(end)] != '\r' && m_text[static_cast<size_t>(end)] != '\n') ++end;
        // Takes "\r\n" as one break but also accepts a lone '\r' or '\n', which WM_SETTEXT can
        // bring in.
        int next = end;
        if (next < n && m_text[static_cast<size_t>(next)] == '\r') ++next;
        if (next < n && m_text[static_cast<size_t>(next)] == '\n') ++next;
        int lineStart = start;
        if (wrap && end > start) {
            const std::string shown = Shown(start, end);
            std::vector<int> ends(shown.size());
            int fit = 0;
            SIZE size{};
            GetTextExtentExPoint(MeasureDC(), shown.c_str(), static_cast<int>(shown.size()), width, &fit, ends.data(), &size);
            // The extents are measured once for the whole paragraph; subtracting base gives the
            // widths within the current line. With 10-pixel characters and a width of 50, "ab
            // cdef" first stops at index 5 (extent 60), goes back to the blank and breaks at 3.
            // Base becomes 30, and "cdef" needs 70 - 30 = 40, so it fits.
            int base = 0;  // extent of the characters before lineStart
            while (lineStart < end) {
                int last = lineStart;  // the first character that no longer fits
                while (last < end && ends[static_cast<size_t>(last - start)] - base <= width) ++last;
                if (last >= end) break;
                int breakAt = last;
                // Break after the last blank that fits; a word longer than the line is cut.
                for (int i = last; i > lineStart; --i) {
                    if (m_text[static_cast<size_t>(i - 1)] == ' ') {
                        breakAt = i;
                        break;
                    }
                }
                // Takes at least one character even when the first is wider than the line;
                // otherwise lineStart would stand still and the loop would not end.
                if (breakAt == lineStart) breakAt = std::max(lineStart + 1, last);
                m_lines.push_back(Line{lineStart, breakAt, breakAt});
                base = ends[static_cast<size_t>(breakAt - 1 - start)];
                lineStart = breakAt;
            }
        }
        // The last or only piece of the paragraph. It alone carries the line break, as the gap
        // between end and next.
        m_lines.push_back(Line{lineStart, end, next});
        if (next >= n && next == end) break;  // no line break after the last paragraph
        start = next;
        if (start >= n) {
            m_lines.push_back(Line{n, n, n});  // an empty line after a final line break
            break;
        }
    }
}

// Compares with the start of the following line, so an index in a line break belongs to the line
// it ends, while an index at a wrap belongs to the later line. Indices past the text give the last
// line.
int Edit::LineOf(int index) const
{
    for (size_t i = 0; i + 1 < m_lines.size(); ++i) {
        if (index < m_lines[i + 1].start) return static_cast<int>(i);
    }
    return static_cast<int>(m_lines.size()) - 1;
}

int Edit::LineX(const Line& line)
{
    const int available = m_format.right - m_format.left;
    const DWORD align = Style() & (ES_CENTER | ES_RIGHT);
    int x = m_format.left;
    if (align) {
        const int width = Width(line.start, line.end);
        // A line that fits is placed by its alignment and ignores the scroll offset. One that is
        // too wide falls through and is treated as left-aligned, so it can be scrolled.
        if (width < available) {
            x += align == ES_CENTER ? (available - width) / 2 : available - width;
            return x;
        }
    }
    return Multiline() ? x : x - m_scrollX;
}

// The top left of the caret at the index, in client coordinates. It may lie outside the format
// rectangle when that place is scrolled out of view.
POINT Edit::PosOf(int index)
{
    const int lineIndex = LineOf(index);
    const Line& line = m_lines[static_cast<size_t>(lineIndex)];
    // An index inside the line break is drawn at the end of the visible text.
    const int x = LineX(line) + Width(line.start, std::min(index, line.end));
    const int y = m_format.top + (Multiline() ? (lineIndex - m_firstLine) * LineHeight() : 0);
    return POINT{x, y};
}

// The counterpart of PosOf: the index nearest a client point. Points outside the text are drawn to
// the nearest line and to its start or end, so a drag may leave the window.
int Edit::IndexAt(POINT client)
{
    int lineIndex = 0;
    if (Multiline()) {
        // A point above the rectangle counts as one row above the first, however far away it is.
        // While dragging, this selects into the line before and so scrolls up one line per mouse
        // move.
        const int row = client.y < m_format.top ? -1 : (client.y - m_format.top) / std::max(1, LineHeight());
        lineIndex = std::clamp(m_firstLine + row, 0, static_cast<int>(m_lines.size()) - 1);
    }
    const Line& line = m_lines[static_cast<size_t>(lineIndex)];
    const int x0 = LineX(line);
    if (client.x <= x0) return line.start;
    const std::string shown = Shown(line.start, line.end);
    if (shown.empty()) return line.start;
    std::vector<int> ends(shown.size());
    int fit = 0;
    SIZE size{};
    GetTextExtentExPoint(MeasureDC(), shown.c_str(), static_cast<int>(shown.size()), 0, &fit, ends.data(), &size);
    int previous = 0;
    // With character edges at 10 and 20, x = 14 lies before the middle (10 + 20 + 1) / 2 = 15 and
    // gives the index before the second character; x = 15 goes past it.
    for (size_t i = 0; i < ends.size(); ++i) {
        // A point nearer a character's left than its right edge goes before it.
        if (client.x - x0 < (previous + ends[i] + 1) / 2) return line.start + static_cast<int>(i);
        previous = ends[i];
    }
    return line.end;
}

// Counts whole lines, at least one, so paging moves even in a control lower than a line.
int Edit::VisibleLines() const
{
    return std::max(1, static_cast<int>(m_format.bottom - m_format.top) / std::max(1, LineHeight()));
}

void Edit::UpdateScrollBar()
{
    if (!Multiline() || !(Style() & WS_VSCROLL)) return;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The range is in lines and the page is the visible count, so with 10 lines and 4 visible the
    // thumb stops at 6, the same limit that ScrollLines uses.
    info.nMax = static_cast<int>(m_lines.size()) - 1;
    info.nPage = static_cast<UINT>(VisibleLines());
    info.nPos = m_firstLine;
    SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

// Scrolls the view and leaves the caret where it is. Overshooting deltas are clamped, and callers
// use that to reach the end; when nothing moves, no notification is sent.
void Edit::ScrollLines(int delta)
{
    const int last = std::max(0, static_cast<int>(m_lines.size()) - VisibleLines());
    const int first = std::clamp(m_firstLine + delta, 0, last);
    if (first == m_firstLine) return;
    m_firstLine = first;
    UpdateScrollBar();
    Redraw();
    Notify(EN_VSCROLL);
}

// Scrolls as little as needed in a multi-line edit and in larger steps sideways in a single-line
// one. It relies on m_lines and m_format being up to date.
void Edit::EnsureCaretVisible()
{
    if (Multiline()) {
        const int line = LineOf(m_caret);
        const int visible = VisibleLines();
        int first = m_firstLine;
        if (line < first) first = line;
        else if (line >= first + visible) first = line - visible + 1;
        first = std::clamp(first, 0, std::max(0, static_cast<int>(m_lines.size()) - 1));
        if (first != m_firstLine) {
            m_firstLine = first;
            Redraw();
        }
        UpdateScrollBar();
        return;
    }
    const int available = m_format.right - m_format.left;
    const int caretX = Width(0, m_caret);
    const int total = Width(0, Length());
    int scroll = m_scrollX;
    // Jumps a quarter of the width beyond the caret, so typing at the edge does not scroll at each
    // character. With 100 pixels available, the caret at 150 and a text of 300, scroll becomes 150
    // - 100 + 1 + 25 = 76 and the caret shows at 74.
    if (caretX - scroll > available - 1) scroll = caretX - available + 1 + available / 4;
    if (caretX < scroll) scroll = std::max(0, caretX - available / 4);
    // Leaves no empty space after the text except one pixel for the caret: for a text of 150 in
    // 100 pixels the offset is at most 51, which puts a caret at the end on pixel 99.
    scroll = std::clamp(scroll, 0, std::max(0, total - available + 1));
    if (caretX < scroll) scroll = caretX;
    if (scroll != m_scrollX) {
        m_scrollX = scroll;
        Redraw();
    }
}

// The way selection messages, keys and the mouse set the selection. Both ends are clamped, then
// moved out of line breaks; the order of anchor and caret is kept.
void Edit::SetSelection(int anchor, int caret, bool scroll)
{
    anchor = std::clamp(anchor, 0, Length());
    caret = std::clamp(caret, 0, Length());
    // Never between the two characters of a line break.
    auto outsideBreak = [&](int i) {
        // An index between '\r' and '\n' moves on behind the '\n'. That is also how Right gets
        // over a break although it adds just 1.
        return i > 0 && i < Length() && m_text[static_cast<size_t>(i - 1)] == '\r' && m_text[static_cast<size_t>(i)] == '\n'
                   ? i + 1
                   : i;
    };
    anchor = outsideBreak(anchor);
    caret = outsideBreak(caret);
    if (anchor != m_anchor || caret != m_caret) {
        m_anchor = anchor;
        m_caret = caret;
        Redraw();
    }
    if (scroll) EnsureCaretVisible();
}

void Edit::MoveCaret(int to, bool extend)
{
    SetSelection(extend ? m_anchor : to, to);
}

// Must run before the text and selection change. Replace calls it for each edit, so typing "abc"
// and undoing takes back only the "c".
void Edit::SaveUndo()
{
    m_undoText = m_text;
    m_undoAnchor = m_anchor;
    m_undoCaret = m_caret;
    m_canUndo = true;
}

// Swaps the current state with the saved one, so a second undo brings the change back.
void Edit::Undo()
{
    if (!m_canUndo || ReadOnly()) return;
    std::swap(m_text, m_undoText);
    std::swap(m_anchor, m_undoAnchor);
    std::swap(m_caret, m_undoCaret);
    // The clamps keep both indices inside the text that was swapped in.
    m_anchor = std::clamp(m_anchor, 0, Length());
    m_caret = std::clamp(m_caret, 0, Length());
    Changed();
}

// The common end of an edit. The layout comes first, since the caret's place depends on it, and
// the notifications find the finished state. The parent's handlers run inside this call and may
// set the text again.
void Edit::Changed()
{
    m_modified = true;
    Relayout();
    EnsureCaretVisible();
    Notify(EN_UPDATE);
    Redraw();
    Notify(EN_CHANGE);
}

// Replaces the selection; typed text obeys ES_NUMBER. False when nothing could be inserted.
bool Edit::Replace(const std::string& input, bool typed)
{
    // The input is filtered into text first, so a refusal leaves the edit's own text and selection
    // untouched. ReadOnly is not tested here: typing, Cut, Paste and deleting test it themselves,
    // and EM_REPLACESEL may write into a read-only edit.
    std::string text;
    const DWORD style = Style();
    for (size_t i = 0; i < input.size(); ++i) {
        char c = input[i];
        // Comes before the digit test, so pasting "12\r\nab" into a single-line number edit
        // inserts "12" and is not refused.
        if (!Multiline() && (c == '\r' || c == '\n')) break;  // one line only
        // Completes a lone '\n' to "\r\n", the pair that caret moves and deletions treat as one.
        if (Multiline() && c == '\n' && (i == 0 || input[i - 1] != '\r')) text += '\r';
        // One character other than a digit refuses the whole input, pasted text included; "12a"
        // inserts nothing.
        if ((style & ES_NUMBER) && !(c >= '0' && c <= '9')) {
            MessageBeep(0);
            return false;
        }
        if (style & ES_UPPERCASE) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        else if (style & ES_LOWERCASE) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        text += c;
    }
    // The selection is about to go, so its length counts as free. With a limit of 10, 9 characters
    // and 3 of them selected, room is 10 - (9 - 3) = 4, and a text of 6 is cut to 4.
    const int room = m_limit - (Length() - (SelEnd() - SelStart()));
    if (static_cast<int>(text.size()) > room) {
        text.resize(static_cast<size_t>(std::max(0, room)));
        Notify(EN_MAXTEXT);
        if (text.empty()) {
            MessageBeep(0);
            return false;
        }
    }
    // Nothing to insert and nothing to remove: return before SaveUndo, or the last real undo step
    // would be lost.
    if (text.empty() && !HasSelection()) return false;
    const std::string before = m_text;
    const int start = SelStart();
    std::string next = m_text;
    next.replace(static_cast<size_t>(start), static_cast<size_t>(SelEnd() - start), text);
    if (!Multiline() && !(style & ES_AUTOHSCROLL) && typed) {
        // Without ES_AUTOHSCROLL a single line takes no more than its width.
        std::swap(m_text, next);
        // Width measures m_text, so the candidate is swapped in for the measurement and out again
        // before a notification can show it to the parent.
        const int width = Width(0, Length());
        std::swap(m_text, next);
        if (width > m_format.right - m_format.left) {
            Notify(EN_MAXTEXT);
            MessageBeep(0);
            return false;
        }
    }
    SaveUndo();
    m_text = std::move(next);
    // The caret goes behind the inserted text and nothing stays selected.
    m_anchor = m_caret = start + static_cast<int>(text.size());
    m_goalX = -1;
    Changed();
    return true;
}

void Edit::Copy()
{
    // A password edit copies nothing, as the clipboard would hold the plain text.
    if (!HasSelection() || m_passwordChar) return;
    SetClipboardAnsi(m_text.substr(static_cast<size_t>(SelStart()), static_cast<size_t>(SelEnd() - SelStart())));
}

void Edit::Cut()
{
    // Refuses what Copy refuses as well; otherwise a password's selection would be deleted without
    // reaching the clipboard.
    if (ReadOnly() || m_passwordChar || !HasSelection()) return;
    Copy();
    Replace(std::string(), false);
}

void Edit::Paste()
{
    std::string text;
    if (ReadOnly() || !GetClipboardAnsi(text)) return;
    Replace(text, false);
}

// Deletes the selection, or without one the character before (-1) or after (+1) the caret. With 0
// it deletes a selection and nothing else, as the menu and WM_CLEAR need.
void Edit::DeleteSelectionOr(int direction)
{
    if (ReadOnly()) {
        MessageBeep(0);
        return;
    }
    if (!HasSelection()) {
        // In "a\r\nb" Backspace at 3 first gives 2, then 1, and removes both characters of the
        // break. At either end of the text the result falls outside and nothing happens.
        int other = m_caret + direction;
        // A line break goes as one.
        if (direction < 0 && other > 0 && m_text[static_cast<size_t>(other)] == '\n' && m_text[static_cast<size_t>(other - 1)] == '\r') --other;
        if (direction > 0 && other < Length() && m_text[static_cast<size_t>(m_caret)] == '\r' && m_text[static_cast<size_t>(other)] == '\n') ++other;
        if (other < 0 || other > Length()) return;
        // Selects the character by moving the anchor, so that Replace removes it like a selection.
        // Undo therefore brings it back selected.
        m_anchor = other;
    }
    Replace(std::string(), false);
}

// First passes blanks and punctuation, then the word before them: from the end of "one two, " it
// stops at 4, before "two".
int Edit::WordStart(int index) const
{
    while (index > 0 && !IsWordChar(m_text[static_cast<size_t>(index - 1)])) --index;
    while (index > 0 && IsWordChar(m_text[static_cast<size_t>(index - 1)])) --index;
    return index;
}

// Passes the rest of the word and the blanks behind it, so from 0 in "ab  cd" it gives 4, the
// start of the next word.
int Edit::WordEnd(int index) const
{
    while (index < Length() && IsWordChar(m_text[static_cast<size_t>(index)])) ++index;
    while (index < Length() && m_text[static_cast<size_t>(index)] == ' ') ++index;
    return index;
}

void Edit::SelectWordAt(int index)
{
    // Takes the whole password, since selecting a single word would show where the hidden text has
    // blanks.
    if (m_passwordChar) {
        SetSelection(0, Length());
        return;
    }
    int start = index, end = index;
    if (index < Length() && IsWordChar(m_text[static_cast<size_t>(index)])) {
        while (start > 0 && IsWordChar(m_text[static_cast<size_t>(start - 1)])) --start;
        while (end < Length() && IsWordChar(m_text[static_cast<size_t>(end)])) ++end;
    } else if (index < Length()) {
        // Outside a word the one character pressed is selected. On a line break SetSelection
        // widens this to both of its characters.
        end = index + 1;
    }
    SetSelection(start, end);
}

// Handles translated characters; the Ctrl shortcuts arrive here as control codes, not as keys.
void Edit::OnChar(char ch)
{
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
    case '\b': DeleteSelectionOr(-1); return;
    case 0x01: SetSelection(0, Length()); return;  // Ctrl+A
    case 0x03: Copy(); return;                      // Ctrl+C
    case 0x16: Paste(); return;                     // Ctrl+V
    case 0x18: Cut(); return;                       // Ctrl+X
    case 0x1A: Undo(); return;                      // Ctrl+Z
    case '\r':
        // The key itself has already pressed the dialog's default button; without this test the
        // same Enter could also reach the text.
        if (m_swallowReturn) {
            m_swallowReturn = false;
            return;
        }
        if (Multiline() && !ReadOnly()) Replace("\r\n", true);
        return;
    default: break;
    }
    // The remaining control characters, Tab and Escape among them, are dropped. Bytes from 0x80 up
    // go on as letters.
    if (c < 0x20 || c == 0x7F) return;
    if (ReadOnly()) {
        MessageBeep(0);
        return;
    }
    Replace(std::string(1, ch), true);
}

// Returns true when the key was used; false lets Handle pass it to DefWindowProc. Keys that make a
// character come again as WM_CHAR and are dealt with in OnChar.
bool Edit::OnKeyDown(UINT key)
{
    // The edit of a combo box leaves the list's keys to the combo box.
    HWND parent = GetParent(hwnd);
    // Enter and Escape go to the combo box only while its list is open; with a closed list they
    // keep their usual meaning.
    if (parent && IsClass(parent, WC_COMBOBOX) &&
        (key == VK_UP || key == VK_DOWN || key == VK_F4 || key == VK_PRIOR || key == VK_NEXT ||
         ((key == VK_RETURN || key == VK_ESCAPE) && SendMessage(parent, CB_GETDROPPEDSTATE, 0, 0)))) {
        SendMessage(parent, WM_KEYDOWN, key, 0);
        return true;
    }
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const int line = LineOf(m_caret);
    auto vertical = [&](int lines) {
        const int target = std::clamp(line + lines, 0, static_cast<int>(m_lines.size()) - 1);
        // The x is taken at the first vertical step and kept, so the caret returns to its old
        // column after passing a shorter line.
        if (m_goalX < 0) m_goalX = PosOf(m_caret).x;
        const int keep = m_goalX;
        // The top of the target line relative to the first visible one. This y is negative for a
        // line above the view, which IndexAt answers with the line just before the first visible.
        const int y = m_format.top + (target - m_firstLine) * LineHeight();
        MoveCaret(IndexAt(POINT{keep, y}), shift);
        m_goalX = keep;
    };
    switch (key) {
    case VK_LEFT:
        // Without Shift an arrow key collapses a selection to its end on that side, with no
        // further step.
        if (!shift && HasSelection()) MoveCaret(SelStart(), false);
        else MoveCaret(control ? WordStart(m_caret) : PreviousIndex(m_caret), shift);
        m_goalX = -1;
        return true;
    case VK_RIGHT:
        if (!shift && HasSelection()) MoveCaret(SelEnd(), false);
        else MoveCaret(control ? WordEnd(m_caret) : std::min(Length(), m_caret + 1), shift);
        m_goalX = -1;
        return true;
    case VK_HOME:
        MoveCaret(control || !Multiline() ? 0 : m_lines[static_cast<size_t>(line)].start, shift);
        m_goalX = -1;
        return true;
    case VK_END:
        MoveCaret(control || !Multiline() ? Length() : m_lines[static_cast<size_t>(line)].end, shift);
        m_goalX = -1;
        return true;
    case VK_UP:
        if (!Multiline()) return OnKeyDown(VK_LEFT);
        vertical(-1);
        return true;
    case VK_DOWN:
        if (!Multiline()) return OnKeyDown(VK_RIGHT);
        vertical(1);
        return true;
    case VK_PRIOR:
    case VK_NEXT:
        if (!Multiline()) return false;
        ScrollLines(key == VK_PRIOR ? -VisibleLines() : VisibleLines());
        vertical(key == VK_PRIOR ? -VisibleLines() : VisibleLines());
        return true;
    case VK_DELETE:
        if (shift) Cut();
        else DeleteSelectionOr(+1);
        return true;
    case VK_INSERT:
        if (shift) Paste();
        else if (control) Copy();
        return true;
    case VK_RETURN:
        if (Multiline() && !(Style() & ES_WANTRETURN) && !control) {
            // Enter in a multi-line edit without ES_WANTRETURN is the dialog's.
            m_swallowReturn = true;
            if (HWND dialog = DialogOf(hwnd)) PressDefaultButton(dialog);
            return true;
        }
        return false;
    case VK_ESCAPE:
        if (Multiline()) {
            // Posted, not sent, so the dialog does not close while this edit is still handling the
            // key.
            if (HWND dialog = DialogOf(hwnd)) PostMessage(dialog, WM_CLOSE, 0, 0);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void Edit::ShowMenu(POINT screen)
{
    // (-1, -1) is how WM_CONTEXTMENU reports the keyboard; the menu then opens at the caret.
    if (screen.x == -1 && screen.y == -1) {
        POINT p = PosOf(m_caret);
        ClientToScreen(hwnd, &p);
        screen = p;
    }
    HMENU menu = CreatePopupMenu();
    const bool writable = !ReadOnly();
    const bool selection = HasSelection();
    std::string clip;
    // The clipboard is read only for a writable edit, and an empty text leaves the entry grey.
    const bool canPaste = writable && GetClipboardAnsi(clip) && !clip.empty();
    auto add = [&](UINT id, const char* utf8, bool enabled) {
        AppendMenu(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, Utf8ToAnsi(utf8).c_str());
    };
    add(kMenuUndo, "&Rückgängig", writable && m_canUndo);
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    add(kMenuCut, "&Ausschneiden", writable && selection && !m_passwordChar);
    add(kMenuCopy, "&Kopieren", selection && !m_passwordChar);
    add(kMenuPaste, "&Einfügen", canPaste);
    add(kMenuDelete, "&Löschen", writable && selection);
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    add(kMenuSelectAll, "Alles &markieren", Length() > 0);
    // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu was dismissed, and the
    // switch below carries it out.
    const UINT command = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, hwnd, nullptr));
    DestroyMenu(menu);
    // Messages are dispatched while the menu is open, so the window may have been destroyed.
    // StatefulProc keeps this object alive until the handler returns, but there is no longer
    // anything to edit.
    if (!IsWindow(hwnd)) return;
    switch (command) {
    case kMenuUndo: Undo(); break;
    case kMenuCut: Cut(); break;
    case kMenuCopy: Copy(); break;
    case kMenuPaste: Paste(); break;
    case kMenuDelete: DeleteSelectionOr(0); break;
    case kMenuSelectAll: SetSelection(0, Length()); break;
    default: break;
    }
}

// Draws the background, the visible lines and the caret in one go. The caret is part of the
// picture, so moving it needs a Redraw.
void Edit::Paint(HDC dc)
{
    const RECT client = Client();
    const bool enabled = Enabled();
    const int saved = SaveDC(dc);
    HBRUSH brush = ControlBrush(hwnd, dc, ReadOnly() || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    // Read after ControlBrush, in which the parent may set the DC's colour, and kept in a variable
    // because the runs below change it.
    const COLORREF textColour = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    FillRect(dc, &client, brush);
    // One pixel wider than the text on both sides, so that a caret at the right edge is not cut
    // off.
    IntersectClipRect(dc, m_format.left - 1, m_format.top, m_format.right + 1, m_format.bottom);
    SelectObject(dc, Font());
    SetBkMode(dc, TRANSPARENT);
    const int height = LineHeight();
    const bool showSelection = HasSelection() && (Focused() || (Style() & ES_NOHIDESEL));
    const int first = Multiline() ? m_firstLine : 0;
    // One line more than fits whole, for a line partly visible at the bottom; the clipping cuts
    // it.
    const int last = Multiline() ? std::min(static_cast<int>(m_lines.size()), first + VisibleLines() + 1) : 1;
    for (int i = first; i < last; ++i) {
        const Line& line = m_lines[static_cast<size_t>(i)];
        const int y = m_format.top + (i - first) * height;
        int x = LineX(line);
        // Draws one stretch in one colour and moves x on, so the calls have to come from left to
        // right. Empty stretches are skipped.
        auto run = [&](int from, int to, bool selected) {
            if (to <= from) return;
            const std::string shown = Shown(from, to);
            const int width = Width(from, to);
            if (selected) {
                RECT band{x, y, x + width, y + height};
                FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
                SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            } else {
                SetTextColor(dc, textColour);
            }
            TextOut(dc, x, y, shown.c_str(), static_cast<int>(shown.size()));
            x += width;
        };
        if (showSelection) {
            // The selection limited to this line: for a line from 10 to 20 and a selection from 5
            // to 15 the runs are 10-10, 10-15 and 15-20. A line outside the selection gets s equal
            // to e and no band.
            const int s = std::clamp(SelStart(), line.start, line.end);
            const int e = std::clamp(SelEnd(), line.start, line.end);
            run(line.start, s, false);
            run(s, e, true);
            run(e, line.end, false);
        } else {
            run(line.start, line.end, false);
        }
    }
    if (Focused()) {
        const POINT caret = PosOf(m_caret);
        // One pixel at 96 DPI and two at 192.
        const int width = std::max(1, GetScreenDpi() / 96);
        RECT bar{caret.x, caret.y, caret.x + width, caret.y + height};
        HBRUSH ink = CreateSolidBrush(textColour);
        FillRect(dc, &bar, ink);
        DeleteObject(ink);
    }
    RestoreDC(dc, saved);
}

// The entry for the window's messages. Cases that change text, font, size or style renew the
// format rectangle where needed, then the lines, then the scroll position, because each depends on
// the one before.
LRESULT Edit::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (HandlePaintMessage(hwnd, message, wParam, [this](HDC dc) { Paint(dc); })) return 0;
    switch (message) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // Set before the text is laid out, since the widths are those of the mask characters.
        if (Style() & ES_PASSWORD) m_passwordChar = '*';
        ResetFormatRect();
        m_text = cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName) ? cs->lpszName : "";
        Relayout();
        return 0;
    }
    case WM_SETFONT:
        font = reinterpret_cast<HFONT>(wParam);
        // The line height enters the format rectangle and the character widths enter the wrapping,
        // so a new font needs both steps; that is why ControlState::HandleFont is not used here.
        ResetFormatRect();
        Relayout();
        EnsureCaretVisible();
        if (LOWORD(lParam)) Redraw();
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font);
    case WM_SIZE:
        ResetFormatRect();
        Relayout();
        EnsureCaretVisible();
        Redraw();
        return 0;
    case WM_SETTEXT:
        m_text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        // Keeps the part before the first line break. Without a break find_first_of gives npos and
        // the whole text stays.
        if (!Multiline()) m_text = m_text.substr(0, m_text.find_first_of("\r\n"));
        if (Length() > m_limit && m_limit > 0) m_text.resize(static_cast<size_t>(m_limit));
        m_anchor = m_caret = 0;
        m_scrollX = 0;
        m_firstLine = 0;
        // A text set by the program starts afresh: no undo, not modified. Going through Changed
        // would mark it as modified.
        m_canUndo = false;
        m_modified = false;
        Relayout();
        UpdateScrollBar();
        Redraw();
        if (!Multiline()) {
            Notify(EN_UPDATE);
            Notify(EN_CHANGE);
        }
        return TRUE;
    case WM_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        const int size = static_cast<int>(wParam);
        if (!buffer || size <= 0) return 0;
        // The size includes the terminator and the result does not: "Hello" into 5 bytes gives
        // "Hell" and 4.
        const int n = std::min(Length(), size - 1);
        std::copy_n(m_text.data(), n, buffer);
        buffer[n] = '\0';
        return n;
    }
    case WM_GETTEXTLENGTH: return Length();
    case WM_GETDLGCODE: {
        // Tells the dialog manager which keys the edit wants for itself; a multi-line edit asks
        // for all of them, Enter and Escape included.
        UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if (Multiline()) code |= DLGC_WANTALLKEYS;
        // The edit of an open combo box wants Enter and ESC, which close the list.
        if (HWND parent = GetParent(hwnd); parent && IsClass(parent, WC_COMBOBOX))
            code |= static_cast<UINT>(SendMessage(parent, WM_GETDLGCODE, wParam, lParam)) & DLGC_WANTALLKEYS;
        return code;
    }
    // Paint fills the whole client area, so erasing beforehand would only flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_ENABLE:
        Redraw();
        return 0;
    case WM_STYLECHANGED:
        if (static_cast<int>(wParam) == GWL_STYLE) {
            ResetFormatRect();
            Relayout();
            Redraw();
        }
        return 0;
    case WM_SETFOCUS:
        // The caret and the selection band are drawn only with the focus, so both focus messages
        // repaint.
        Redraw();
        if (Host* host = GetHost()) host->SetTextInputActive(!ReadOnly());
        DialogFocusChanged(hwnd);
        Notify(EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        m_tracking = false;
        Redraw();
        if (Host* host = GetHost()) host->SetTextInputActive(false);
        Notify(EN_KILLFOCUS);
        return 0;
    case WM_CHAR:
        OnChar(static_cast<char>(wParam));
        return 0;
    case WM_KEYDOWN:
        if (OnKeyDown(static_cast<UINT>(wParam))) return 0;
        break;
    case WM_LBUTTONDOWN: {
        // SetFocus runs the focus handlers at once, and the parent may change text or selection
        // there; the index is therefore taken afterwards.
        if (GetFocus() != hwnd) SetFocus(hwnd);
        const int index = IndexAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        MoveCaret(index, (wParam & MK_SHIFT) != 0);
        m_goalX = -1;
        // With the capture the moves and the release arrive even when the pointer leaves the
        // window.
        SetCapture(hwnd);
        m_tracking = true;
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != hwnd) SetFocus(hwnd);
        // Does not start tracking, so a small movement after the double press leaves the word
        // selected.
        SelectWordAt(IndexAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
        return 0;
    }
    case WM_MOUSEMOVE:
        if (m_tracking) MoveCaret(IndexAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), true);
        return 0;
    case WM_LBUTTONUP:
        if (m_tracking) {
            // Cleared before ReleaseCapture, which leads to WM_CAPTURECHANGED.
            m_tracking = false;
            if (GetCapture() == hwnd) ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        m_tracking = false;
        return 0;
    case WM_RBUTTONDOWN:
        // The caret is not moved, so a selection survives for the menu that opens on release.
        if (GetFocus() != hwnd) SetFocus(hwnd);
        return 0;
    case WM_RBUTTONUP: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &p);
        SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKEPOINTLPARAM(p.x, p.y));
        return 0;
    }
    case WM_CONTEXTMENU:
        ShowMenu(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSEWHEEL:
        if (Multiline()) {
            // Three lines per wheel notch, against the sign of the delta: 120 gives -3, towards
            // the start of the text.
            ScrollLines(-GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3);
            return 0;
        }
        break;
    case WM_VSCROLL:
    case EM_SCROLL: {
        const UINT code = LOWORD(wParam);
        const int before = m_firstLine;
        switch (code) {
        case SB_LINEUP: ScrollLines(-1); break;
        case SB_LINEDOWN: ScrollLines(1); break;
        case SB_PAGEUP: ScrollLines(-VisibleLines()); break;
        case SB_PAGEDOWN: ScrollLines(VisibleLines()); break;
        case SB_TOP: ScrollLines(-m_firstLine); break;
        // More than can be scrolled; ScrollLines clamps it to the end.
        case SB_BOTTOM: ScrollLines(static_cast<int>(m_lines.size())); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: ScrollLines(static_cast<int>(HIWORD(wParam)) - m_firstLine); break;
        default: break;
        }
        // EM_SCROLL reports the lines really moved, which can be fewer than asked for at either
        // end.
        return message == EM_SCROLL ? MAKELONG(static_cast<WORD>(m_firstLine - before), TRUE) : 0;
    }
    case WM_CUT: Cut(); return 0;
    case WM_COPY: Copy(); return 0;
    case WM_PASTE: Paste(); return 0;
    case WM_CLEAR:
        if (HasSelection()) DeleteSelectionOr(0);
        return 0;
    case WM_UNDO:
    case EM_UNDO: {
        const bool could = m_canUndo;
        Undo();
        return could;
    }
    case EM_CANUNDO: return m_canUndo;
    case EM_EMPTYUNDOBUFFER:
        m_canUndo = false;
        return 0;
    case EM_GETSEL:
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(SelStart());
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(SelEnd());
        // The pointers receive the full values; the packed result has 16 bits for each, so larger
        // ones are capped at 0xFFFF.
        return MAKELONG(static_cast<WORD>(std::min(SelStart(), 0xFFFF)), static_cast<WORD>(std::min(SelEnd(), 0xFFFF)));
    case EM_SETSEL: {
        int start = static_cast<int>(static_cast<INT_PTR>(wParam));
        int end = static_cast<int>(lParam);
        // A negative start drops the selection at the caret, and a negative end means the end of
        // the text, so 0 and -1 select everything with the caret at the end.
        if (start < 0) {
            start = end = m_caret;
        } else {
            if (end < 0) end = Length();
        }
        SetSelection(start, end);
        return 0;
    }
    case EM_REPLACESEL:
        Replace(lParam ? reinterpret_cast<const char*>(lParam) : "", false);
        // A replacement not marked as undoable also discards the older undo step.
        if (!wParam) m_canUndo = false;
        return 0;
    case EM_GETRECT:
        if (lParam) *reinterpret_cast<RECT*>(lParam) = m_format;
        return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
        // Holds until the next resize, font, margin or style change, which computes the rectangle
        // from the client area again.
        if (lParam) m_format = *reinterpret_cast<const RECT*>(lParam);
        else ResetFormatRect();
        Relayout();
        EnsureCaretVisible();
        if (message == EM_SETRECT) Redraw();
        return 0;
    case EM_SETMARGINS: {
        if (wParam & EC_LEFTMARGIN) m_marginLeft = LOWORD(lParam) == EC_USEFONTINFO ? kDefaultMargin : LOWORD(lParam);
        if (wParam & EC_RIGHTMARGIN) m_marginRight = HIWORD(lParam) == EC_USEFONTINFO ? kDefaultMargin : HIWORD(lParam);
        ResetFormatRect();
        Relayout();
        Redraw();
        return 0;
    }
    case EM_GETMARGINS: return MAKELONG(static_cast<WORD>(m_marginLeft), static_cast<WORD>(m_marginRight));
    case EM_LIMITTEXT:
        // 0 stands for the largest limit, and larger values are cut to fit an int. Text already
        // present is not shortened.
        m_limit = wParam ? static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE)) : 0x7FFFFFFE;
        return 0;
    case EM_GETLIMITTEXT: return m_limit;
    case EM_GETMODIFY: return m_modified;
    case EM_SETMODIFY:
        m_modified = wParam != 0;
        return 0;
    case EM_SETREADONLY: {
        const DWORD style = Style();
        SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(wParam ? style | ES_READONLY : style & ~ES_READONLY));
        Redraw();
        return TRUE;
    }
    case EM_SETPASSWORDCHAR: {
        // A 0 shows the plain text again. The style bit follows the character, and the lines are
        // laid out anew because the widths differ.
        m_passwordChar = static_cast<char>(wParam);
        const DWORD style = Style();
        SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(wParam ? style | ES_PASSWORD : style & ~ES_PASSWORD));
        Relayout();
        Redraw();
        return 0;
    }
    case EM_GETPASSWORDCHAR: return static_cast<unsigned char>(m_passwordChar);
    case EM_GETLINECOUNT: return static_cast<LRESULT>(m_lines.size());
    case EM_LINEINDEX: {
        const int line = static_cast<int>(static_cast<INT_PTR>(wParam));
        // A negative number means the caret's line; a number past the last line gives -1.
        const int index = line < 0 ? LineOf(m_caret) : line;
        if (index >= static_cast<int>(m_lines.size())) return -1;
        return m_lines[static_cast<size_t>(index)].start;
    }
    case EM_LINEFROMCHAR: {
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        return LineOf(index < 0 ? SelStart() : index);
    }
    case EM_LINELENGTH: {
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        // The parameter is a character index, not a line number, and the result leaves out the
        // line break.
        const Line& line = m_lines[static_cast<size_t>(LineOf(index < 0 ? m_caret : std::min(index, Length())))];
        return line.end - line.start;
    }
    case EM_GETLINE: {
        const int index = static_cast<int>(wParam);
        char* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || index < 0 || index >= static_cast<int>(m_lines.size())) return 0;
        WORD size = 0;
        // The caller passes the buffer's size in its first two bytes, so it is read before the
        // text overwrites it. Copying by bytes needs no alignment. No terminator is written.
        std::copy_n(buffer, sizeof size, reinterpret_cast<char*>(&size));
        const Line& line = m_lines[static_cast<size_t>(index)];
        const int n = std::min(line.end - line.start, static_cast<int>(size));
        std::copy_n(m_text.data() + line.start, n, buffer);
        return n;
    }
    case EM_GETFIRSTVISIBLELINE:
        if (Multiline()) return m_firstLine;
        // A single-line edit answers with the first visible character, found at the left edge of
        // the scrolled text.
        return IndexAt(POINT{m_format.left, m_format.top});
    case EM_LINESCROLL:
        if (Multiline()) ScrollLines(static_cast<int>(lParam));
        return TRUE;
    case EM_SCROLLCARET:
        EnsureCaretVisible();
        return TRUE;
    case EM_POSFROMCHAR: {
        const int index = static_cast<int>(wParam);
        // Length() itself is valid: the place behind the last character.
        if (index < 0 || index > Length()) return -1;
        const POINT p = PosOf(index);
        return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
    }
    case EM_CHARFROMPOS: {
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const int index = IndexAt(p);
        // The index is in the low word and its line in the high word, so both are limited to 16
        // bits.
        return MAKELONG(static_cast<WORD>(index), static_cast<WORD>(LineOf(index)));
    }
    default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

// StatefulProc creates the Edit at WM_NCCREATE and deletes it after WM_NCDESTROY, once no handler
// of it is running.
LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StatefulProc<Edit>(hwnd, message, wParam, lParam);
}

} // namespace platform::gui
