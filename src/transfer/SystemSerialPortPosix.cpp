// The serial port on POSIX systems: opened here (to save its settings first and take it for this
// process alone), set up and read and written through standalone Asio's serial_port.
#include "transfer/SerialPort.h"

#include "transfer/AsioPortSetup.h"
#include "transfer/PortNames.h"

#include <asio/io_context.hpp>
#include <asio/serial_port.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace prelvan::transfer {

namespace {

using std::chrono::milliseconds;

// The caller passes the error in because errno may change before the failure is built. The setting
// field keeps its default; whoever knows which setting was refused fills it in afterwards, as the
// raw mode step in openSerialPort does.
PortFailure failureOf(PortFailure::Kind kind, const std::string& device, int error)
{
    PortFailure failure;
    failure.kind = kind;
    failure.device = device;
    failure.error = error;
    failure.reason = std::strerror(error);
    return failure;
}

// Takes errors from open() and from flock(). EBUSY is also what open() gives while another process
// holds the device with TIOCEXCL.
PortFailure openFailure(const std::string& device, int error)
{
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
        return failureOf(PortFailure::Kind::Missing, device, error);
    case EBUSY:
    case EWOULDBLOCK:
        return failureOf(PortFailure::Kind::Busy, device, error);
    case EACCES:
    case EPERM:
    case EROFS:
        return failureOf(PortFailure::Kind::NoPermission, device, error);
    default:
        return failureOf(PortFailure::Kind::OpenFailed, device, error);
    }
}

// A read or write that failed: the device gone (a pseudo-terminal's other side closed, a USB
// adapter pulled) or another fault.
PortFailure ioFailure(const std::string& device, int error)
{
    // EIO also comes from read(), which passes it for an end of file.
    const bool gone = error == EIO || error == ENXIO || error == ENODEV || error == EBADF;
    return failureOf(gone ? PortFailure::Kind::Lost : PortFailure::Kind::IoFailed, device, error);
}

class AsioSerialPort final : public SerialPort {
public:
    // The descriptor belongs to this object only once assign() has succeeded. If it throws, the
    // destructor does not run and the caller still has to restore the settings and close fd.
    AsioSerialPort(int fd, std::string device, const termios& saved)
        : port_(context_), device_(std::move(device)), saved_(saved)
    {
        port_.assign(fd);
    }

    ~AsioSerialPort() override
    {
        // The old settings go back before the exclusive hold is lifted, so a process kept out
        // until then finds those and not ours. All of this needs the descriptor, so the close
        // comes last.
        const int fd = port_.native_handle();
        ::tcsetattr(fd, TCSANOW, &saved_);
        ::ioctl(fd, TIOCNXCL);
        ::flock(fd, LOCK_UN);
        // The overload with an error code is used because a destructor must not throw.
        asio::error_code ignored;
        port_.close(ignored);
    }

    PortFailure configure(const PortSettings& settings)
    {
        return applyPortSettings(
            port_, settings, device_, [](const std::string& device, const asio::error_code& error) {
                // On POSIX, Asio's system errors carry the errno itself, so the value can go to
                // failureOf unchanged.
                return failureOf(PortFailure::Kind::SettingRefused, device, error.value());
            });
    }

    Io write(std::span<const char> bytes, milliseconds wait) override
    {
        // Zero bytes without a failure means there was no room within the wait, and the caller may
        // try again. would_block below ends the same way. A write may also take only part of the
        // bytes, so the caller goes on from the returned count.
        if (!ready(POLLOUT, wait))
            return {};
        asio::error_code error;
        const std::size_t written = port_.write_some(asio::buffer(bytes.data(), bytes.size()), error);
        if (error && error != asio::error::would_block)
            return {0, ioFailure(device_, error.value())};
        return {written, {}};
    }

    Io read(std::span<char> into, milliseconds wait) override
    {
        if (!ready(POLLIN, wait))
            return {};
        asio::error_code error;
        const std::size_t got = port_.read_some(asio::buffer(into.data(), into.size()), error);
        // A read of zero bytes, as after a hang-up, reaches us as Asio's eof, which is no errno.
        // EIO takes its place so that ioFailure reports the port as Lost.
        if (error == asio::error::eof)
            return {0, ioFailure(device_, EIO)};
        if (error && error != asio::error::would_block)
            return {0, ioFailure(device_, error.value())};
        return {got, {}};
    }

    std::size_t outputQueued() override
    {
        int queued = 0;
        // A failed query counts as an empty queue, so a caller waiting for 0 is not held up. A
        // negative count must not reach the cast, which would make it a huge size.
        if (::ioctl(port_.native_handle(), TIOCOUTQ, &queued) != 0 || queued < 0)
            return 0;
        return std::size_t(queued);
    }

    bool clearToSend() override
    {
        int lines = 0;
        if (::ioctl(port_.native_handle(), TIOCMGET, &lines) != 0)
            return true;
        return (lines & TIOCM_CTS) != 0;
    }

    // TCOFLUSH drops only the output; bytes received and not yet read stay.
    void discardOutput() override { ::tcflush(port_.native_handle(), TCOFLUSH); }

private:
    // Whether the port is ready for events within `wait`; a hang-up counts as ready, so that the
    // read or write that follows reports it.
    bool ready(short events, milliseconds wait)
    {
        pollfd entry{port_.native_handle(), events, 0};
        // A timeout (0) and a failed poll (-1) both give false, which read and write turn into
        // zero bytes without a failure. A wait of 0 only looks; a negative one would block without
        // limit.
        const int count = ::poll(&entry, 1, int(wait.count()));
        return count > 0;
    }

    // Declared before port_, which is built on it and must be destroyed first. It is never run, as
    // the port is used through blocking calls only.
    asio::io_context context_;
    asio::serial_port port_;
    std::string device_;
    termios saved_{};
};

// ttyS*, ttyUSB*, ttyACM*: the serial devices, and none of the other terminals.
bool isSerialName(const std::string& name)
{
    // One to six digits must follow the prefix. "ttyUSB0" fails on "ttyS", matches "ttyUSB" and
    // passes with "0"; "ttyS" alone is too short, and "ttySAC0" is turned down at the "A". No
    // prefix begins another, so the first match decides.
    for (const std::string prefix : {"ttyS", "ttyUSB", "ttyACM"}) {
        if (name.size() <= prefix.size() || name.size() > prefix.size() + 6 ||
            name.compare(0, prefix.size(), prefix) != 0)
            continue;
        return std::all_of(name.begin() + std::ptrdiff_t(prefix.size()), name.end(),
                           [](char c) { return c >= '0' && c <= '9'; });
    }
    return false;
}

} // namespace

std::unique_ptr<SerialPort> openSerialPort(const PortSettings& settings, PortFailure& failure)
{
    failure = {};
    const std::string& device = settings.device;
    // O_NONBLOCK keeps the open from waiting for a carrier, O_NOCTTY keeps the device from
    // becoming our controlling terminal, and O_CLOEXEC keeps it out of programs we start.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failure = openFailure(device, errno);
        return nullptr;
    }
    termios saved{};
    if (!::isatty(fd) || ::tcgetattr(fd, &saved) != 0) {
        failure = failureOf(PortFailure::Kind::NotASerialPort, device, ENOTTY);
        ::close(fd);
        return nullptr;
    }
    // Another program of ours (flock), or any other while we hold it (TIOCEXCL), is kept out.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // EBUSY replaces EWOULDBLOCK so that the system text speaks of a busy device rather than
        // of trying again.
        failure = openFailure(device, errno == EWOULDBLOCK ? EBUSY : errno);
        ::close(fd);
        return nullptr;
    }
    ::ioctl(fd, TIOCEXCL);
    termios raw = saved;
    ::cfmakeraw(&raw);
    // CREAD turns the receiver on; CLOCAL ignores the modem's carrier line, so a cable without it
    // works.
    raw.c_cflag |= CREAD | CLOCAL;
    // With VMIN at 0 a read that finds nothing could return zero bytes, which Asio reports as eof
    // and read() would take for a lost port.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &raw) != 0) {
        // The failure is filled in before the clean-up calls, which may overwrite errno.
        failure = failureOf(PortFailure::Kind::SettingRefused, device, errno);
        failure.setting = PortSetting::RawMode;
        ::tcsetattr(fd, TCSANOW, &saved);
        ::close(fd);
        return nullptr;
    }
    // Up to here each failing path closes fd itself; once the port exists, its destructor does
    // that and restores the settings.
    std::unique_ptr<AsioSerialPort> port;
    try {
        port = std::make_unique<AsioSerialPort>(fd, device, saved);
    } catch (const std::system_error& error) {
        failure = failureOf(PortFailure::Kind::OpenFailed, device, error.code().value());
        ::tcsetattr(fd, TCSANOW, &saved);
        ::close(fd);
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
    std::error_code error;
    // If /dev cannot be read, the iterator starts at its end and the list comes back empty, with
    // no error reported.
    for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
        if (const std::string name = entry.path().filename().string(); isSerialName(name))
            ports.push_back("/dev/" + name);
    }
    sortPortNames(ports);
    return ports;
}

} // namespace prelvan::transfer
