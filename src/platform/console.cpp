#include "platform/console.h"

#include "platform/debugger_output.h"

#include <cstdio>

namespace quillora::console {
namespace {

void writeLine(std::FILE *stream, const QString &line) {
    // The first line may come before main (a failed plug-in registration): the console is attached
    // here, once, rather than only when the application starts.
    static const bool attached = (attachParentConsole(), true);
    static_cast<void>(attached);
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fputc('\n', stream);
    // Lines must reach a pipe at once: a crash or kill must not swallow the last diagnostics.
    std::fflush(stream);
}

// Both prints also go to the debugger's output: a launcher started from Explorer or a shortcut has
// no console, and a debugger (or DebugView) is then the only place where its lines are seen.
void writePrintLine(const QString &line) {
    writeLine(stdout, line);
    writeDebuggerLine(line.toStdWString());
}

void writeDebugLine(const QString &line) {
    writeLine(stderr, line);
    writeDebuggerLine(line.toStdWString());
}

} // namespace

void print(const QString &line) {
    if (ConsoleOutput *output = ConsoleOutputSlot::current())
        output->print(line);
    else
        writePrintLine(line);
}

void debugPrint(const QString &line) {
    if (ConsoleOutput *output = ConsoleOutputSlot::current())
        output->debugPrint(line);
    else
        writeDebugLine(line);
}

} // namespace quillora::console
