#pragma once

#include "tools/ctlsetup/Platform.h"

#include <QString>
#include <QStringList>
#include <QUrl>

namespace ctlsetup {

inline constexpr char kControlFile[] = "mswinsck.ocx";
inline constexpr char kRegistrationProgram[] = "regsvr32.exe";
inline constexpr char kNotAvailable[] = "N/A";
inline constexpr char kControlMissingText[] = "Winsock.ocx was not found.";
inline constexpr char kRegsvrMissingText[] =
    "Press on the \"Download regsvr32.exe\" button and extract the downloaded file, and copy "
    "\"regsvr32.exe\" to the directory that is written in the Text Box. Then restart this application.";

// Everything the registration window does, without the window: the two start-up checks, the
// command texts it shows and the start of the registration program. The window only mirrors
// Text1(), Label1() and the enabled states, and forwards its four buttons here.
class RegistrationTool {
  public:
    RegistrationTool(Platform& platform, QUrl downloadPage);

    // The start-up checks; run once, before the window is shown.
    void Load();

    bool CheckForWinsock() const;
    bool CheckForRegsvr() const;

    // The buttons. Each shows its command in Text1 and starts the registration program from the
    // system folder; false, changing nothing, while the checks left the buttons disabled, and
    // false when the start itself failed.
    bool Register();
    bool Unregister();
    bool ShowRegsvrInfo();
    // Opens the download page when it is a web address; every failure stays silent.
    void OpenDownloadPage();

    const QString& Text1() const { return text1_; }
    const QString& Label1() const { return label1_; }
    bool Text1Selected() const { return text1Selected_; }
    bool CommandsEnabled() const { return commandsEnabled_; }
    bool DownloadEnabled() const { return downloadEnabled_; }

    // Both end in a separator once Load() ran; the system folder stays empty when the machine
    // gave no sound answer.
    const QString& ToolFolder() const { return toolFolder_; }
    const QString& SystemFolder() const { return systemFolder_; }

    static QString RegisterCommand(const QString& toolFolder);
    static QString UnregisterCommand(const QString& toolFolder);
    static QString InfoCommand();

  private:
    QString ReadSystemFolder() const;
    bool Run(QString commandText, QStringList arguments);

    Platform& platform_;
    QUrl downloadPage_;
    QString toolFolder_;
    QString systemFolder_;
    QString text1_ = kNotAvailable;
    QString label1_;
    bool text1Selected_ = false;
    bool commandsEnabled_ = true;
    bool downloadEnabled_ = false;
};

} // namespace ctlsetup
