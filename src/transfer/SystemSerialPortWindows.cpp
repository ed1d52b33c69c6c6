// The serial port on Windows: a COM port opened here (to save its DCB and timeouts first; Windows
// gives a COM port to one handle at a time), set up and read and written through standalone
// Asio's serial_port.
#include "transfer/SerialPort.h"

#include "files/PathBytes.h"
#include "transfer/AsioPortSetup.h"
#include "transfer/PortNames.h"

#include <asio/io_context.hpp>
#include <asio/serial_port.hpp>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <thread>
#include <tuple>

#include <windows.h>

namespace prelvan::transfer {

namespace {

using std::chrono::milliseconds;

// The system's own text for a Windows error, in UTF-8 and without the closing full stop, as the
// POSIX texts stand.
std::string windowsErrorText(DWORD error)
{
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr)
        return "Windows error " + std::to_string(error);
    std::wstring wide(text, length);
    ::LocalFree(text);
    while (!wide.empty() &&
           (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' ' || wide.back() == L'.'))
        wide.pop_back();
    return bytesOfPath(FilePath(wide));
}

// The errno of the same meaning where there is one, so that the windows word it in Russian as
// on POSIX; 0 otherwise (a Windows code must not pass for an errno).
int errnoFrom(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EBUSY;
    default:
        return 0;
    }
}

PortFailure failureOf(PortFailure::Kind kind, const std::string& device, DWORD error)
{
    PortFailure failure;
    failure.kind = kind;
    failure.device = device;
    failure.error = errnoFrom(error);
    failure.reason = windowsErrorText(error);
    return failure;
}

PortFailure openFailure(const std::string& device, DWORD error)
{
    switch (errnoFrom(error)) {
    case ENOENT:
        return failureOf(PortFailure::Kind::Missing, device, error);
    case EBUSY: // a COM port another handle holds
        return failureOf(PortFailure::Kind::Busy, device, error);
    default:
        return failureOf(PortFailure::Kind::OpenFailed, device, error);
    }
}

// A read or write that failed: the device gone (a USB adapter pulled) or another fault.
PortFailure ioFailure(const std::string& device, DWORD error)
{
    switch (error) {
    case ERROR_OPERATION_ABORTED:
    case ERROR_DEVICE_REMOVED:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_BAD_COMMAND:
    case ERROR_GEN_FAILURE:
    case ERROR_INVALID_HANDLE:
    case ERROR_NOT_READY:
        return failureOf(PortFailure::Kind::Lost, device, error);
    default:
        return failureOf(PortFailure::Kind::IoFailed, device, error);
    }
}

// "COM5" -> "\\.\COM5": the device namespace, without which COM10 and above cannot be opened.
std::wstring deviceName(const std::string& device)
{
    const std::wstring name = pathFromBytes(device).native();
    return name.starts_with(L"\\\\.\\") ? name : L"\\\\.\\" + name;
}

class AsioSerialPort final : public SerialPort {
public:
    AsioSerialPort(HANDLE handle, std::string device, const DCB& saved, const COMMTIMEOUTS& savedTimeouts)
        : port_(context_), device_(std::move(device)), saved_(saved), savedTimeouts_(savedTimeouts),
          timeouts_(savedTimeouts)
    {
        port_.assign(handle);
    }

    ~AsioSerialPort() override
    {
        HANDLE handle = port_.native_handle();
        ::SetCommState(handle, &saved_);
        ::SetCommTimeouts(handle, &savedTimeouts_);
        asio::error_code ignored;
        port_.close(ignored);
    }

    PortFailure configure(const PortSettings& settings)
    {
        return applyPortSettings(
            port_, settings, device_, [](const std::string& device, const asio::error_code& error) {
                return failureOf(PortFailure::Kind::SettingRefused, device, DWORD(error.value()));
            });
    }

    Io write(std::span<const char> bytes, milliseconds wait) override
    {
        // A write ends when the driver has taken what it could within the wait (0 would mean no
        // limit at all).
        COMMTIMEOUTS timeouts = timeouts_;
        timeouts.WriteTotalTimeoutMultiplier = 0;
        timeouts.WriteTotalTimeoutConstant = std::max<DWORD>(1, DWORD(wait.count()));
        if (const auto failure = useTimeouts(timeouts))
            return {0, *failure};
        asio::error_code error;
        const std::size_t written = port_.write_some(asio::buffer(bytes.data(), bytes.size()), error);
        if (error)
            return {0, ioFailure(device_, DWORD(error.value()))};
        return {written, {}};
    }

    Io read(std::span<char> into, milliseconds wait) override
    {
        // The driver's count of waiting bytes is asked until some come, and only those are read:
        // a read that waits through COMMTIMEOUTS alone never returned on Wine's ports.
        const auto until = std::chrono::steady_clock::now() + wait;
        COMSTAT status{};
        for (;;) {
            DWORD errors = 0;
            if (!::ClearCommError(port_.native_handle(), &errors, &status))
                return {0, ioFailure(device_, ::GetLastError())};
            if (status.cbInQue > 0)
                break;
            if (std::chrono::steady_clock::now() >= until)
                return {};
            std::this_thread::sleep_for(milliseconds(1));
        }
        COMMTIMEOUTS timeouts = timeouts_;
        timeouts.ReadIntervalTimeout = MAXDWORD; // what is there, at once
        timeouts.ReadTotalTimeoutMultiplier = 0;
        timeouts.ReadTotalTimeoutConstant = 0;
        if (const auto failure = useTimeouts(timeouts))
            return {0, *failure};
        asio::error_code error;
        const std::size_t got = port_.read_some(
            asio::buffer(into.data(), std::min<std::size_t>(into.size(), status.cbInQue)), error);
        if (error)
            return {0, ioFailure(device_, error == asio::error::eof ? ERROR_DEVICE_NOT_CONNECTED
                                                                    : DWORD(error.value()))};
        return {got, {}};
    }

    std::size_t outputQueued() override
    {
        DWORD errors = 0;
        COMSTAT status{};
        if (!::ClearCommError(port_.native_handle(), &errors, &status))
            return 0;
        return status.cbOutQue;
    }

    bool clearToSend() override
    {
        DWORD lines = 0;
        if (!::GetCommModemStatus(port_.native_handle(), &lines))
            return true;
        return (lines & MS_CTS_ON) != 0;
    }

    void discardOutput() override { ::PurgeComm(port_.native_handle(), PURGE_TXABORT | PURGE_TXCLEAR); }

private:
    // Sets the port's timeouts when they change (each read and write asks for its own wait).
    std::optional<PortFailure> useTimeouts(COMMTIMEOUTS& wanted)
    {
        if (std::tie(wanted.ReadIntervalTimeout, wanted.ReadTotalTimeoutMultiplier,
                     wanted.ReadTotalTimeoutConstant, wanted.WriteTotalTimeoutMultiplier,
                     wanted.WriteTotalTimeoutConstant) ==
            std::tie(timeouts_.ReadIntervalTimeout, timeouts_.ReadTotalTimeoutMultiplier,
                     timeouts_.ReadTotalTimeoutConstant, timeouts_.WriteTotalTimeoutMultiplier,
                     timeouts_.WriteTotalTimeoutConstant))
            return std::nullopt;
        if (!::SetCommTimeouts(port_.native_handle(), &wanted))
            return ioFailure(device_, ::GetLastError());
        timeouts_ = wanted;
        return std::nullopt;
    }

    asio::io_context context_;
    asio::serial_port port_;
    std::string device_;
    DCB saved_{};
    COMMTIMEOUTS savedTimeouts_{};
    COMMTIMEOUTS timeouts_{};
};

} // namespace

std::unique_ptr<SerialPort> openSerialPort(const PortSettings& settings, PortFailure& failure)
{
    failure = {};
    const std::string& device = settings.device;
    // Overlapped, as Asio reads and writes a handle on Windows; no sharing: the port is ours alone.
    HANDLE handle = ::CreateFileW(deviceName(device).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        failure = openFailure(device, ::GetLastError());
        return nullptr;
    }
    DCB saved{};
    saved.DCBlength = sizeof saved;
    COMMTIMEOUTS savedTimeouts{};
    if (!::GetCommState(handle, &saved) || !::GetCommTimeouts(handle, &savedTimeouts)) {
        failure = failureOf(PortFailure::Kind::NotASerialPort, device, ::GetLastError());
        failure.error = ENOTTY;
        ::CloseHandle(handle);
        return nullptr;
    }
    // Bytes as they come: no character of the line handled by the driver, no stop on an error.
    DCB raw = saved;
    raw.fBinary = TRUE;
    raw.fOutX = FALSE;
    raw.fInX = FALSE;
    raw.fErrorChar = FALSE;
    raw.fNull = FALSE;
    raw.fAbortOnError = FALSE;
    raw.fOutxDsrFlow = FALSE;
    raw.fDsrSensitivity = FALSE;
    raw.fDtrControl = DTR_CONTROL_ENABLE;
    if (!::SetCommState(handle, &raw)) {
        failure = failureOf(PortFailure::Kind::SettingRefused, device, ::GetLastError());
        failure.setting = PortSetting::RawMode;
        ::SetCommState(handle, &saved);
        ::CloseHandle(handle);
        return nullptr;
    }
    std::unique_ptr<AsioSerialPort> port;
    try {
        port = std::make_unique<AsioSerialPort>(handle, device, saved, savedTimeouts);
    } catch (const std::system_error& error) {
        failure = failureOf(PortFailure::Kind::OpenFailed, device, DWORD(error.code().value()));
        ::SetCommState(handle, &saved);
        ::CloseHandle(handle);
        return nullptr;
    }
    failure = port->configure(settings);
    if (failure)
        return nullptr; // the port's destructor puts the old settings back
    return port;
}

std::vector<std::string> listSerialPorts()
{
    std::vector<std::string> ports;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) ==
        ERROR_SUCCESS) {
        for (DWORD index = 0;; ++index) {
            wchar_t valueName[256];
            DWORD nameLength = DWORD(std::size(valueName));
            wchar_t data[256];
            DWORD dataBytes = sizeof data - sizeof(wchar_t);
            DWORD type = 0;
            const LONG result = ::RegEnumValueW(key, index, valueName, &nameLength, nullptr, &type,
                                                reinterpret_cast<BYTE*>(data), &dataBytes);
            if (result == ERROR_NO_MORE_ITEMS)
                break;
            if (result != ERROR_SUCCESS || type != REG_SZ)
                continue;
            std::wstring port(data, dataBytes / sizeof(wchar_t));
            while (!port.empty() && port.back() == L'\0')
                port.pop_back();
            if (!port.empty())
                ports.push_back(bytesOfPath(FilePath(port)));
        }
        ::RegCloseKey(key);
    }
    sortPortNames(ports);
    return ports;
}

} // namespace prelvan::transfer
