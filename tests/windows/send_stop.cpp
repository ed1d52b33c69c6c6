// Starts a command in a process group of its own, sends it Ctrl+Break after a delay, and exits
// with the command's exit status (as a shell's `kill -INT` test does on POSIX).
//   send-stop.exe DELAY_MS PROGRAM [ARGUMENTS...]
#include <cstdio>
#include <cwchar>
#include <string>

#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs

int main()
{
    int count = 0;
    wchar_t** const args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (args == nullptr || count < 3) {
        std::fprintf(stderr, "usage: send-stop DELAY_MS PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    std::wstring line;
    for (int i = 2; i < count; ++i)
        line += (i > 2 ? L" \"" : L"\"") + std::wstring(args[i]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NEW_PROCESS_GROUP, nullptr,
                          nullptr, &startup, &process)) {
        std::fprintf(stderr, "send-stop: cannot start the command (error %lu)\n", ::GetLastError());
        return 2;
    }
    ::Sleep(DWORD(std::wcstoul(args[1], nullptr, 10)));
    if (!::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, process.dwProcessId))
        std::fprintf(stderr, "send-stop: no console event sent (error %lu)\n", ::GetLastError());
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    return int(status);
}
