#pragma once
// Tells whether anything may have happened to an open file since the last look, for the price of
// one cheap system call and without asking the file system: the kernel reports every write,
// truncation, change of the link count (an unlink, a rename over the file) and change of its
// attributes to a watch on the file's inode, in the call that made the change, before that call
// returns. Only files on a local file system are watched: on a network share the changes made by
// another computer are not reported, so there Start declines and the caller asks the file itself.
// Not locked: the owner serialises its calls.
class FileChangeWatch {
public:
    FileChangeWatch() = default;
    ~FileChangeWatch() { Stop(); }
    FileChangeWatch(const FileChangeWatch&) = delete;
    FileChangeWatch& operator=(const FileChangeWatch&) = delete;

    // Watches the file open as fd from now on; false (no watch) when it does not lie on a local
    // file system or the system has no watch to give.
    bool Start(int fd);
    void Stop();
    // False also in a child made by fork: a watch serves only the process that started it.
    bool IsActive();

    // True when nothing happened to the file since the last call (or since Start). False when
    // something may have (what was reported is taken), and whenever there is no watch; a watch
    // that the system dropped stops.
    bool Quiet();
    // Takes what was reported without asking first, for a caller that knows something was (its
    // own writes) and asks the file next.
    void TakeReports();

private:
    int m_queue = -1;
    unsigned m_forks = 0;  // the process's forks when the watch started
};
