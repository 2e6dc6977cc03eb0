#pragma once
// A stand-in for the user interface in tests of the layers below it: records what was asked
// and answers what the test set. Install it with ScopedFakeUi for the length of a test.
#include <deque>
#include <mutex>
#include <vector>

#include "platform/UiServices.h"

namespace platform {

class FakeUiServices : public UiServices {
public:
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    struct Box {
        CString text;
        UINT style;
        int autoCloseSeconds;
        CString captions;  // empty: the style's own
    };

    // Answers the test sets.
    bool hasMainWindow { true };
    bool uiThread { false };
    int boxAnswer { IDOK };
    std::deque<int> boxAnswers;  // answers of the next boxes in turn; boxAnswer once they are used up
    LRESULT sendAnswer { 1 };
    CString dialogAnswer;
    bool clipboardWorks { true };

    int MessageBox(const CString& text, UINT style, int autoCloseSeconds) override
    {
        return RecordBox(text, CString(), style, autoCloseSeconds);
    }
    int MessageBoxWithCaptions(const CString& text, const CString& captions, UINT style, int autoCloseSeconds) override
    {
        return RecordBox(text, captions, style, autoCloseSeconds);
    }
    bool PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        std::lock_guard lock(m_lock);
        if (!hasMainWindow)
            return false;
        posted.push_back({ message, wParam, lParam });
        return true;
    }
    LRESULT SendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        std::lock_guard lock(m_lock);
        if (!hasMainWindow)
            return 0;
        sent.push_back({ message, wParam, lParam });
        return sendAnswer;
    }
    bool HasMainWindow() override { return hasMainWindow; }
    bool IsUiThread() override { return uiThread; }
    CString OpenFileDialog(const CString& filter, const CString& initialPath) override { return dialogAnswer; }
    CString SaveFileDialog(const CString& filter, const CString& initialPath, const CString& defaultExtension) override
    {
        return dialogAnswer;
    }
    bool SetClipboardText(const CString& text) override
    {
        std::lock_guard lock(m_lock);
        if (clipboardWorks)
            clipboard = text;
        return clipboardWorks;
    }
    bool GetClipboardText(CString& text) override
    {
        std::lock_guard lock(m_lock);
        text = clipboard;
        return clipboardWorks;
    }

    // What was asked (read after the threads that ask have ended, or under Locked()).
    std::vector<Box> boxes;
    std::vector<Message> posted;
    std::vector<Message> sent;
    CString clipboard;

    std::unique_lock<std::mutex> Locked() { return std::unique_lock(m_lock); }

private:
    int RecordBox(const CString& text, const CString& captions, UINT style, int autoCloseSeconds)
    {
        std::lock_guard lock(m_lock);
        boxes.push_back({ text, style, autoCloseSeconds, captions });
        if (!hasMainWindow)
            return IDCANCEL;
        if (boxAnswers.empty())
            return boxAnswer;
        const int answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    }

    std::mutex m_lock;
};

// Installs a FakeUiServices for its own lifetime.
class ScopedFakeUi : public FakeUiServices {
public:
    ScopedFakeUi() { InstallUiServices(this); }
    ~ScopedFakeUi() override { InstallUiServices(nullptr); }
    ScopedFakeUi(const ScopedFakeUi&) = delete;
    ScopedFakeUi& operator=(const ScopedFakeUi&) = delete;
};

} // namespace platform
