/*
 * Puts the chosen line settings on an open serial port one after another and confirms each by
 * reading it back. The first setting that fails ends the run and is returned with its name and the
 * value asked for; those set before it stay on the port.
 */
#include "transfer/AsioPortSetup.h"

namespace prelvan::transfer {

namespace {

// Holds the port and the device name by reference, so it must not outlive the call that made it.
class Applier {
public:
    Applier(asio::serial_port& port, const std::string& device, RefusedSetting refused)
        : port_(port), device_(device), refused_(refused)
    {
    }

    // Works for an Asio option that can be default-constructed and has value(). A default
    // PortFailure means success, which is why the callers can test the result in an `if`.
    template <typename Option> PortFailure apply(const Option& option, PortSetting setting, std::string value)
    {
        asio::error_code error;
        port_.set_option(option, error);
        // Read only if the setting was accepted; an error in the reading counts as a failure too.
        // When 7 data bits are asked for and the device keeps 8, neither call reports an error,
        // and only the comparison below finds it.
        Option applied;
        if (!error)
            port_.get_option(applied, error);
        PortFailure failure;
        if (error) {
            failure = refused_(device_, error);
        } else if (applied.value() != option.value()) {
            // No reason of the system's: it kept its own value.
            failure.kind = PortFailure::Kind::SettingRefused;
            failure.device = device_;
        } else {
            return {};
        }
        failure.setting = setting;
        failure.settingValue = std::move(value);
        return failure;
    }

private:
    asio::serial_port& port_;
    const std::string& device_;
    RefusedSetting refused_;
};

} // namespace

PortFailure applyPortSettings(asio::serial_port& port, const PortSettings& settings,
                              const std::string& device, RefusedSetting refused)
{
    using Base = asio::serial_port_base;
    Applier applier(port, device, refused);
    const Base::parity::type parity = settings.parity == Parity::Even  ? Base::parity::even
                                      : settings.parity == Parity::Odd ? Base::parity::odd
                                                                       : Base::parity::none;
    // Any count other than 2 is set as one stop bit, while a failure still reports the number from
    // the settings.
    const auto stopBits = settings.stopBits == 2 ? Base::stop_bits::two : Base::stop_bits::one;
    // XON and XOFF are read by the send itself, so the system passes them through.
    const auto flow =
        settings.flow == FlowControl::RtsCts ? Base::flow_control::hardware : Base::flow_control::none;
    if (auto failure =
            applier.apply(Base::baud_rate(settings.baud), PortSetting::Baud, std::to_string(settings.baud)))
        return failure;
    // Asio's character_size throws std::out_of_range outside 5 to 8, so dataBits must be in that
    // range before this call.
    if (auto failure = applier.apply(Base::character_size(settings.dataBits), PortSetting::DataBits,
                                     std::to_string(settings.dataBits)))
        return failure;
    if (auto failure = applier.apply(Base::parity(parity), PortSetting::Parity,
                                     std::string(parityName(settings.parity))))
        return failure;
    if (auto failure = applier.apply(Base::stop_bits(stopBits), PortSetting::StopBits,
                                     std::to_string(settings.stopBits)))
        return failure;
    return applier.apply(Base::flow_control(flow), PortSetting::Flow,
                         std::string(flowControlName(settings.flow)));
}

} // namespace prelvan::transfer
