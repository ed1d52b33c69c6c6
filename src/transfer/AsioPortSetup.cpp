#include "transfer/AsioPortSetup.h"

#include "common/UserMessages.h"

namespace prelvan::transfer {

namespace {

// "биты данных 7", as a message names a setting the device refused.
std::string setting(std::string_view name, std::string_view value)
{
    return std::string(name) + " " + std::string(value);
}

class Applier {
public:
    Applier(asio::serial_port& port, const std::string& device, RefusedSetting refused)
        : port_(port), device_(device), refused_(refused)
    {
    }

    template <typename Option> PortFailure apply(const Option& option, const std::string& name)
    {
        asio::error_code error;
        port_.set_option(option, error);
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
        failure.setting = name;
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
    const auto stopBits = settings.stopBits == 2 ? Base::stop_bits::two : Base::stop_bits::one;
    // XON and XOFF are read by the send itself, so the system passes them through.
    const auto flow =
        settings.flow == FlowControl::RtsCts ? Base::flow_control::hardware : Base::flow_control::none;
    if (auto failure = applier.apply(Base::baud_rate(settings.baud),
                                     setting(kBaudSetting, std::to_string(settings.baud))))
        return failure;
    if (auto failure = applier.apply(Base::character_size(settings.dataBits),
                                     setting(kDataBitsSetting, std::to_string(settings.dataBits))))
        return failure;
    if (auto failure =
            applier.apply(Base::parity(parity), setting(kParitySetting, parityName(settings.parity))))
        return failure;
    if (auto failure = applier.apply(Base::stop_bits(stopBits),
                                     setting(kStopBitsSetting, std::to_string(settings.stopBits))))
        return failure;
    return applier.apply(Base::flow_control(flow), setting(kFlowSetting, flowControlName(settings.flow)));
}

} // namespace prelvan::transfer
