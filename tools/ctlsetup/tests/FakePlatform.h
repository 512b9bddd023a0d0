#pragma once

#include "tools/ctlsetup/Platform.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace ctlsetup::test {

// A machine made of a few file names: answers the system folder like the real call does and
// records what the tool asked to start or open instead of doing it.
class FakePlatform final : public Platform {
  public:
    struct Start {
        QString program;
        QStringList arguments;
    };

    QString programFolder;
    QByteArray systemFolder;
    QSet<QString> files;
    std::vector<Start> started;
    std::vector<QUrl> opened;

    QString ProgramFolder() const override { return programFolder; }

    uint32_t GetSystemDirectory(std::span<char> buffer) const override {
        const auto length = static_cast<uint32_t>(systemFolder.size());
        if (length + 1 > buffer.size()) {
            // The real call may leave a cut-off piece behind; the count must be what decides.
            std::copy_n(systemFolder.begin(), buffer.size(), buffer.begin());
            return length + 1;
        }
        std::copy(systemFolder.begin(), systemFolder.end(), buffer.begin());
        buffer[length] = '\0';
        return length;
    }

    bool FileExists(const QString& path) const override { return files.contains(path); }

    bool StartProgram(const QString& program, const QStringList& arguments) override {
        started.push_back({program, arguments});
        return true;
    }

    bool OpenAddress(const QUrl& address) override {
        opened.push_back(address);
        return true;
    }
};

} // namespace ctlsetup::test
