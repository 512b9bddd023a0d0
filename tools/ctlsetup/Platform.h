#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <span>

namespace ctlsetup {

// What the tool asks of the machine it runs on. DesktopPlatform answers on a real
// desktop; tests answer with folders and files of their own.
class Platform {
  public:
    virtual ~Platform() = default;

    // Folder of the running tool, as the machine reports it (a trailing separator may be missing).
    virtual QString ProgramFolder() const = 0;

    // Copies the system folder into `buffer` in the local 8-bit encoding and returns the number of
    // characters written. 0 means no answer; a count of buffer.size() or more means the buffer was
    // too small and the count is the size the answer would need.
    virtual uint32_t GetSystemDirectory(std::span<char> buffer) const = 0;

    virtual bool FileExists(const QString& path) const = 0;

    // Starts `program` (a full path) with `arguments`, each handed over as one argument; no
    // command interpreter sees them. Returns at once; false only when the start itself failed.
    virtual bool StartProgram(const QString& program, const QStringList& arguments) = 0;

    // Opens `address` in the desktop's web browser.
    virtual bool OpenAddress(const QUrl& address) = 0;
};

} // namespace ctlsetup
