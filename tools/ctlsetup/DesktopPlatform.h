#pragma once

#include "tools/ctlsetup/Platform.h"

namespace ctlsetup {

// The tool's machine on a Linux desktop. There is no system folder holding a registration
// program here, so this layer keeps one of its own: a folder named by a setting, by default
// under the user's data folder, into which the registration program built with the project is
// put on first use.
class DesktopPlatform final : public Platform {
  public:
    // `systemFolderSetting` empty means the default folder.
    DesktopPlatform(QString programFolder, QString systemFolderSetting);

    static QString DefaultSystemFolder();
    // The absolute system folder, without a trailing separator; empty when there is none.
    const QString& SystemFolder() const { return systemFolder_; }
    bool UsesDefaultSystemFolder() const { return usesDefault_; }

    // Copies `source` into the system folder as its registration program, unless one is already
    // there. Returns true when the folder holds a registration program afterwards.
    bool ProvideRegistrationProgram(const QString& source) const;

    QString ProgramFolder() const override { return programFolder_; }
    uint32_t GetSystemDirectory(std::span<char> buffer) const override;
    bool FileExists(const QString& path) const override;
    bool StartProgram(const QString& program, const QStringList& arguments) override;
    bool OpenAddress(const QUrl& address) override;

  private:
    QString programFolder_;
    QString systemFolder_;
    bool usesDefault_ = false;
};

} // namespace ctlsetup
