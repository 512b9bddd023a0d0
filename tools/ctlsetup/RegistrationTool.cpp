#include "tools/ctlsetup/RegistrationTool.h"

#include <QFile>

#include <array>

namespace ctlsetup {

namespace {

constexpr QChar kSeparator = u'/';

QString WithSeparator(QString folder) {
    if (!folder.endsWith(kSeparator)) folder += kSeparator;
    return folder;
}

QString Quoted(const QString& text) {
    return u'"' + text + u'"';
}

} // namespace

RegistrationTool::RegistrationTool(Platform& platform, QUrl downloadPage)
    : platform_(platform), downloadPage_(std::move(downloadPage)) {}

void RegistrationTool::Load() {
    toolFolder_ = WithSeparator(platform_.ProgramFolder());
    systemFolder_ = ReadSystemFolder();
    if (!systemFolder_.isEmpty()) text1_ = systemFolder_;

    if (!CheckForWinsock()) {
        text1_ = kControlMissingText;
        commandsEnabled_ = false;
        downloadEnabled_ = true;
    } else if (CheckForRegsvr()) {
        text1_ = RegisterCommand(toolFolder_);
    } else {
        commandsEnabled_ = false;
        downloadEnabled_ = true;
        label1_ = kRegsvrMissingText;
        // Selected so that the folder can be copied straight away.
        text1Selected_ = true;
    }
}

// An empty answer or one that did not fit the buffer is no folder at all: starting a program
// from a cut-short path could start something else entirely.
QString RegistrationTool::ReadSystemFolder() const {
    std::array<char, 255> buffer{};
    const uint32_t count = platform_.GetSystemDirectory(buffer);
    if (count == 0 || count >= buffer.size()) return {};
    return WithSeparator(QFile::decodeName(QByteArray(buffer.data(), static_cast<qsizetype>(count))));
}

bool RegistrationTool::CheckForWinsock() const {
    return platform_.FileExists(toolFolder_ + QLatin1String(kControlFile));
}

bool RegistrationTool::CheckForRegsvr() const {
    if (systemFolder_.isEmpty()) return false;
    return platform_.FileExists(systemFolder_ + QLatin1String(kRegistrationProgram));
}

QString RegistrationTool::RegisterCommand(const QString& toolFolder) {
    return QLatin1String(kRegistrationProgram) + u' ' + Quoted(toolFolder + QLatin1String(kControlFile));
}

QString RegistrationTool::UnregisterCommand(const QString& toolFolder) {
    return QLatin1String(kRegistrationProgram) + QLatin1String(" /u ") +
           Quoted(toolFolder + QLatin1String(kControlFile));
}

QString RegistrationTool::InfoCommand() {
    return QLatin1String(kRegistrationProgram) + QLatin1String(" /?");
}

bool RegistrationTool::Register() {
    return Run(RegisterCommand(toolFolder_), {toolFolder_ + QLatin1String(kControlFile)});
}

bool RegistrationTool::Unregister() {
    return Run(UnregisterCommand(toolFolder_),
               {QStringLiteral("/u"), toolFolder_ + QLatin1String(kControlFile)});
}

bool RegistrationTool::ShowRegsvrInfo() {
    return Run(InfoCommand(), {QStringLiteral("/?")});
}

// The text is what the user reads; the program gets the same words as separate arguments, so a
// folder holding quotes, "%" or blanks can never turn into a different command. The program is
// always the one in the system folder, never one lying beside the tool.
bool RegistrationTool::Run(QString commandText, QStringList arguments) {
    if (!commandsEnabled_ || systemFolder_.isEmpty()) return false;
    text1_ = std::move(commandText);
    text1Selected_ = false;
    return platform_.StartProgram(systemFolder_ + QLatin1String(kRegistrationProgram), arguments);
}

void RegistrationTool::OpenDownloadPage() {
    const QString scheme = downloadPage_.scheme();
    if (!downloadPage_.isValid() || downloadPage_.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    platform_.OpenAddress(downloadPage_);
}

} // namespace ctlsetup
