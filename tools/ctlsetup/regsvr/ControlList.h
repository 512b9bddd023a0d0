#pragma once

#include <QString>
#include <QStringList>

namespace zoluregsvr {

// The per-user list of registered control files: one absolute path per line, UTF-8.
class ControlList {
  public:
    explicit ControlList(QString listFile) : listFile_(std::move(listFile)) {}

    // ZOLU_CONTROL_LIST when set, otherwise a file under the user's data folder.
    static QString DefaultListFile();

    struct Outcome {
        bool ok = false;
        QString message;
    };

    Outcome Register(const QString& controlFile) const;
    Outcome Unregister(const QString& controlFile) const;

    // The entries as they stand; empty when the list does not exist or cannot be read.
    QStringList Entries() const;
    const QString& ListFile() const { return listFile_; }

  private:
    bool Read(QStringList& entries) const;
    bool Write(const QStringList& entries) const;

    QString listFile_;
};

} // namespace zoluregsvr
