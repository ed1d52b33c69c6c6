/*
 * Builds the controls of a machine profile and carries values between them and a MachineProfile.
 * showProfile() writes a profile into the controls and profile() reads one back; both go through
 * the value stored with a list item, not its position or caption, so items can be reordered or
 * reworded freely. The profile's name travels apart: showProfile() leaves the name box alone, and
 * setProfileNames() fills it. Choosing a name or pressing the save button is passed on as a
 * signal, and the owner of the form does the rest.
 */
#include "transfer/ui/MachineSettingsForm.h"

#include "transfer/SerialPort.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace prelvan::transfer {

namespace {

// The object name is what findChild() and style sheet selectors look a widget up by. Returning the
// widget with its own type lets creation, naming and assignment stand in one expression.
template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A list whose items carry the value they stand for.
QComboBox* choiceBox(QWidget* parent, const char* name, std::initializer_list<std::pair<QString, int>> items)
{
    auto* box = named(new QComboBox(parent), name);
    for (const auto& [caption, value] : items)
        box->addItem(caption, value);
    return box;
}

// A value that no item carries selects the first item, so the first one in each list is also its
// fallback: data bits of 5 would show as 8. The index is thus kept valid for chosen().
void choose(QComboBox* box, int value)
{
    const int index = box->findData(value);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

// The callers cast the result straight to an enum, without a check, so an item may carry only the
// value of a real enumerator. With no current item this would give 0.
int chosen(const QComboBox* box)
{
    return box->currentData().toInt();
}

// The range starts at 0, and a spin box clamps what setValue() gives it: with a maximum of 10000,
// a value of 12000 is shown, and read back, as 10000.
QSpinBox* numberBox(QWidget* parent, const char* name, int maximum, const QString& suffix = {})
{
    auto* box = named(new QSpinBox(parent), name);
    box->setRange(0, maximum);
    box->setSuffix(suffix);
    return box;
}

// The length is passed along, so a zero byte inside the text does not cut it short. toStdString()
// in profile() is the way back, also in UTF-8.
QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Adding a widget to the layout makes the holder its parent, whatever parent it was created with;
// the holder itself belongs to the given parent.
QWidget* row(QWidget* parent, std::initializer_list<QWidget*> widgets)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return holder;
}

} // namespace

MachineSettingsForm::MachineSettingsForm(QWidget* parent) : QWidget(parent)
{
    profiles_ = named(new QComboBox(this), "profiles");
    profiles_->setEditable(true);
    // Pressing Enter on a typed name must not add it to the list: the names come from
    // setProfileNames().
    profiles_->setInsertPolicy(QComboBox::NoInsert);
    profiles_->setMinimumContentsLength(24);
    saveProfile_ = named(new QPushButton(QStringLiteral("Сохранить профиль"), this), "saveProfile");

    auto* portBox = new QGroupBox(QStringLiteral("Порт"), this);
    port_ = named(new QComboBox(portBox), "port");
    port_->setEditable(true);
    port_->setInsertPolicy(QComboBox::NoInsert);
    port_->setMinimumContentsLength(14);
    refreshPorts_ = named(new QPushButton(QStringLiteral("Обновить"), portBox), "refreshPorts");
    // Not a choiceBox(): the rates are unsigned, and are stored, looked up and read back as such.
    baud_ = named(new QComboBox(portBox), "baud");
    for (unsigned rate : standardBaudRates())
        baud_->addItem(QString::number(rate), rate);
    dataBits_ = choiceBox(portBox, "dataBits", {{QStringLiteral("8"), 8}, {QStringLiteral("7"), 7}});
    parity_ = choiceBox(portBox, "parity",
                        {{QStringLiteral("нет"), int(Parity::None)},
                         {QStringLiteral("чётная"), int(Parity::Even)},
                         {QStringLiteral("нечётная"), int(Parity::Odd)}});
    stopBits_ = choiceBox(portBox, "stopBits", {{QStringLiteral("1"), 1}, {QStringLiteral("2"), 2}});
    flow_ = choiceBox(portBox, "flow",
                      {{QStringLiteral("нет"), int(FlowControl::None)},
                       {QStringLiteral("XON/XOFF"), int(FlowControl::XonXoff)},
                       {QStringLiteral("RTS/CTS"), int(FlowControl::RtsCts)}});
    auto* portForm = new QFormLayout(portBox);
    portForm->addRow(QStringLiteral("Устройство:"), row(portBox, {port_, refreshPorts_}));
    portForm->addRow(QStringLiteral("Скорость, бод:"), baud_);
    portForm->addRow(QStringLiteral("Биты данных:"), dataBits_);
    portForm->addRow(QStringLiteral("Чётность:"), parity_);
    portForm->addRow(QStringLiteral("Стоп-биты:"), stopBits_);
    portForm->addRow(QStringLiteral("Управление потоком:"), flow_);

    auto* sendBox = new QGroupBox(QStringLiteral("Отправка"), this);
    lineEnd_ = choiceBox(sendBox, "lineEnd",
                         {{QStringLiteral("CR LF"), int(LineEnd::CrLf)},
                          {QStringLiteral("LF"), int(LineEnd::Lf)},
                          {QStringLiteral("CR"), int(LineEnd::Cr)},
                          {QStringLiteral("CR CR LF"), int(LineEnd::CrCrLf)}});
    leaderNuls_ = numberBox(sendBox, "leaderNuls", 10000, QStringLiteral(" NUL"));
    leaderText_ = named(new QLineEdit(sendBox), "leaderText");
    leaderText_->setPlaceholderText(QStringLiteral("%, \\x12"));
    trailerNuls_ = numberBox(sendBox, "trailerNuls", 10000, QStringLiteral(" NUL"));
    trailerText_ = named(new QLineEdit(sendBox), "trailerText");
    trailerText_->setPlaceholderText(QStringLiteral("%, \\x14"));
    start_ = choiceBox(sendBox, "start",
                       {{QStringLiteral("сразу"), int(StartMode::Now)},
                        {QStringLiteral("после XON станка"), int(StartMode::AfterXon)},
                        {QStringLiteral("через паузу"), int(StartMode::AfterDelay)}});
    // Up to 600000 ms, ten minutes, before the start; the pause after a line below goes up to
    // 60000 ms, one minute.
    startDelay_ = numberBox(sendBox, "startDelay", 600000, QStringLiteral(" мс"));
    lineDelay_ = numberBox(sendBox, "lineDelay", 60000, QStringLiteral(" мс"));
    auto* sendForm = new QFormLayout(sendBox);
    sendForm->addRow(QStringLiteral("Конец строки:"), lineEnd_);
    sendForm->addRow(QStringLiteral("Перед программой:"), row(sendBox, {leaderNuls_, leaderText_}));
    sendForm->addRow(QStringLiteral("После программы:"), row(sendBox, {trailerText_, trailerNuls_}));
    sendForm->addRow(QStringLiteral("Начало:"), row(sendBox, {start_, startDelay_}));
    sendForm->addRow(QStringLiteral("Пауза после строки:"), lineDelay_);

    auto* receiveBox = new QGroupBox(QStringLiteral("Приём"), this);
    afterPercent_ =
        named(new QCheckBox(QStringLiteral("Пропускать всё до первого «%»"), receiveBox), "afterPercent");
    endMark_ = choiceBox(receiveBox, "endMark",
                         {{QStringLiteral("«%»"), int(ReceiveEndMark::Percent)},
                          {QStringLiteral("M30 или M02, затем «%»"), int(ReceiveEndMark::M30ThenPercent)},
                          {QStringLiteral("тишина"), int(ReceiveEndMark::Idle)}});
    idleSeconds_ = numberBox(receiveBox, "idleSeconds", 3600, QStringLiteral(" с"));
    // Raises the lower bound of numberBox() from 0, so that an idle time of zero can be neither
    // typed nor shown.
    idleSeconds_->setMinimum(1);
    auto* receiveForm = new QFormLayout(receiveBox);
    receiveForm->addRow(afterPercent_);
    receiveForm->addRow(QStringLiteral("Конец программы:"), endMark_);
    receiveForm->addRow(QStringLiteral("Тишина до конца:"), idleSeconds_);

    auto* profileRow = new QHBoxLayout;
    profileRow->addWidget(new QLabel(QStringLiteral("Профиль станка:"), this));
    profileRow->addWidget(profiles_, 1);
    profileRow->addWidget(saveProfile_);
    auto* right = new QVBoxLayout;
    right->addWidget(sendBox);
    right->addWidget(receiveBox);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(portBox, 1);
    boxes->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(profileRow);
    layout->addLayout(boxes);

    // activated comes from the user's choice and not from a change made in code, so filling the
    // list or setting its text does not send the window looking for a profile.
    connect(profiles_, &QComboBox::activated, this, [this] { emit profileChosen(profiles_->currentText()); });
    connect(saveProfile_, &QPushButton::clicked, this, &MachineSettingsForm::saveRequested);
    connect(refreshPorts_, &QPushButton::clicked, this, &MachineSettingsForm::refreshPorts);
    // currentIndexChanged also comes when code moves the index, but not when the index stays where
    // it was; showProfile() therefore sets the enabled state itself.
    connect(start_, &QComboBox::currentIndexChanged, this,
            [this] { startDelay_->setEnabled(chosen(start_) == int(StartMode::AfterDelay)); });
    // The devices are listed first and the default profile shown after, so that the device field
    // ends up with the profile's device and not with the first one found.
    refreshPorts();
    showProfile(MachineProfile{});
}

// Clearing an editable box empties its text, and the first item added to an empty box becomes
// current. The text is therefore taken before and put back last; without that a refresh would
// replace the user's device with the first one listed. The text need not be in the list, so a
// device that is unplugged keeps its place in the field.
void MachineSettingsForm::refreshPorts()
{
    const QString typed = port_->currentText();
    const QSignalBlocker quiet(port_);
    port_->clear();
    for (const std::string& device : listSerialPorts())
        port_->addItem(fromUtf8(device));
    port_->setCurrentText(typed);
}

// The current name is set after the items, as the first item added would otherwise stand in the
// field. An empty name, or one that is not in the list, is shown as it is, because the box is
// editable.
void MachineSettingsForm::setProfileNames(const std::vector<std::string>& names, const std::string& current)
{
    const QSignalBlocker quiet(profiles_);
    profiles_->clear();
    for (const std::string& name : names)
        profiles_->addItem(fromUtf8(name));
    profiles_->setCurrentText(fromUtf8(current));
}

QString MachineSettingsForm::profileName() const
{
    // A name of nothing but spaces comes out empty, which saveProfile() of the window turns down.
    return profiles_->currentText().trimmed();
}

void MachineSettingsForm::showProfile(const MachineProfile& profile)
{
    port_->setCurrentText(fromUtf8(profile.port.device));
    const int rate = baud_->findData(profile.port.baud);
    // An unlisted rate falls back to the entry for 9600 and not to the first of the list, as
    // choose() would have it.
    baud_->setCurrentIndex(rate >= 0 ? rate : baud_->findData(9600u));
    choose(dataBits_, int(profile.port.dataBits));
    choose(parity_, int(profile.port.parity));
    choose(stopBits_, int(profile.port.stopBits));
    choose(flow_, int(profile.port.flow));
    choose(lineEnd_, int(profile.framing.lineEnd));
    leaderNuls_->setValue(int(profile.framing.leaderNuls));
    leaderText_->setText(fromUtf8(profile.framing.leaderText));
    trailerNuls_->setValue(int(profile.framing.trailerNuls));
    trailerText_->setText(fromUtf8(profile.framing.trailerText));
    choose(start_, int(profile.framing.start));
    startDelay_->setValue(int(profile.framing.startDelayMs));
    // Needed besides the connection to start_: if the profile has the start mode already shown,
    // the index does not move and no signal comes.
    startDelay_->setEnabled(profile.framing.start == StartMode::AfterDelay);
    lineDelay_->setValue(int(profile.framing.lineDelayMs));
    afterPercent_->setChecked(profile.receive.discardBeforePercent);
    choose(endMark_, int(profile.receive.endMark));
    // Whole seconds, rounded up, so that a profile's timeout is not shortened: 1500 ms gives (1500
    // + 999) / 1000 = 2, and 2000 ms stays 2. A timeout of 0 gives 0, which the minimum of the box
    // lifts to 1. Reading the profile back then yields the rounded value.
    idleSeconds_->setValue(int((profile.receive.idleTimeout.count() + 999) / 1000));
}

// Reads what the controls show at this moment, disabled ones included: the start delay is kept in
// the profile even when the start mode does not use it.
MachineProfile MachineSettingsForm::profile() const
{
    MachineProfile profile;
    profile.name = profileName().toStdString();
    // The text and not the item: setting the text of an editable box leaves its index alone, so
    // the index may point at another device.
    profile.port.device = port_->currentText().trimmed().toStdString();
    profile.port.baud = baud_->currentData().toUInt();
    profile.port.dataBits = unsigned(chosen(dataBits_));
    profile.port.parity = Parity(chosen(parity_));
    profile.port.stopBits = unsigned(chosen(stopBits_));
    profile.port.flow = FlowControl(chosen(flow_));
    profile.framing.lineEnd = LineEnd(chosen(lineEnd_));
    profile.framing.leaderNuls = std::size_t(leaderNuls_->value());
    profile.framing.leaderText = leaderText_->text().toStdString();
    profile.framing.trailerNuls = std::size_t(trailerNuls_->value());
    profile.framing.trailerText = trailerText_->text().toStdString();
    profile.framing.start = StartMode(chosen(start_));
    profile.framing.startDelayMs = unsigned(startDelay_->value());
    profile.framing.lineDelayMs = unsigned(lineDelay_->value());
    profile.receive.discardBeforePercent = afterPercent_->isChecked();
    profile.receive.endMark = ReceiveEndMark(chosen(endMark_));
    profile.receive.idleTimeout = std::chrono::seconds(idleSeconds_->value());
    return profile;
}

} // namespace prelvan::transfer
