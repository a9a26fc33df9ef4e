#pragma once

namespace quillora {

enum class StdStream { Output, Error };

// What attaching to the parent's console asks of the system: Win32 in the launcher, a recording
// stand-in in tests (a GUI program's console cannot be watched from outside under Wine, which hands
// such a program its parent's console handles where Windows gives it none).
class ConsoleSystem {
public:
    virtual ~ConsoleSystem() = default;
    // Whether whoever started us sent the stream to a file or a pipe.
    virtual bool redirected(StdStream stream) = 0;
    // AttachConsole(ATTACH_PARENT_PROCESS): false when there is no parent console (started from
    // Explorer or a shortcut) or when the process already has one.
    virtual bool attachToParent() = 0;
    virtual void reopenOnConsole(StdStream stream) = 0;
    // Shows our UTF-8 lines as such while we run, and gives the console its own code page back at exit.
    virtual void useUtf8WhileRunning() = 0;
};

// A GUI program gets no console of its own. Started from a console, it attaches to that one so
// that its lines reach it, except for the streams already sent elsewhere, which stay where they were
// sent.
void attachParentConsole(ConsoleSystem &system);

} // namespace quillora
